/*
 * Checks that TPicture loads a JPEG only by its extension and keeps what it had on any failure. A
 * .jpg or .jpeg name in any letter case loads and calls OnChange once. Any other extension raises
 * EInvalidGraphic naming the text after the last dot. A missing file raises EFOpenError and an
 * undecodable one EJPEGError. After each failure the graphic object already held stays and
 * OnChange is not called. The fixture counts OnChange calls in FChanges and writes generated JPEGs
 * into a temporary folder.
 */
#include "platform/graphics/Picture.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/JpegFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace {

class Picture : public ::testing::Test {
protected:
    Picture()
    {
        // Each test sets FChanges back to zero just before the step it measures, so loads made
        // while setting up do not count.
        FPicture.OnChange = [this] { ++FChanges; };
    }

    std::string Write(const std::string& name, int width, int height)
    {
        // The name may hold a subfolder, as in "dir.jpg/photo"; that folder must be made before
        // the write.
        const std::string path = (FDir.path() + "/").toStdString() + name;
        WriteBytes(path, MakeJpeg({.width = width, .height = height}));
        return path;
    }

    QTemporaryDir FDir;
    TPicture FPicture;
    int FChanges = 0;
};

TEST_F(Picture, LoadsJpegExtensionsInAnyLetterCase)
{
    // "f.g.jpg" shows that only the text after the last dot is taken as the extension.
    for (const std::string name : {"a.jpg", "b.JPG", "c.jpeg", "d.JPEG", "e.JpEg", "f.g.jpg"}) {
        FChanges = 0;
        FPicture.LoadFromFile(Write(name, 30, 20));
        EXPECT_EQ(FPicture.Width(), 30) << name;
        EXPECT_EQ(FPicture.Height(), 20) << name;
        EXPECT_EQ(FChanges, 1) << name;
    }
}

TEST_F(Picture, RejectsOtherExtensionsNamingThemAndKeepsWhatItHad)
{
    FPicture.LoadFromFile(Write("first.jpg", 30, 20));
    TGraphic* const first = FPicture.Graphic();
    struct Case {
        std::string name;
        std::string message;
    };
    // Only the last component counts, so ".jpg.txt" reports "(.txt)", and a name with no dot
    // reports "(.)".
    const Case cases[] = {
        {"photo.png", "Unknown picture file extension (.png)"},
        {"photo.JPE", "Unknown picture file extension (.JPE)"},
        {"photo.jpg.txt", "Unknown picture file extension (.txt)"},
        {"photo", "Unknown picture file extension (.)"},
        {"dir.jpg/photo", "Unknown picture file extension (.)"},  // the dot belongs to the folder
    };
    // Makes "dir.jpg" so that "dir.jpg/photo" can be written.
    ASSERT_TRUE(QDir(FDir.path()).mkdir("dir.jpg"));
    FChanges = 0;
    for (const Case& c : cases) {
        try {
            // A real JPEG under each name: the extension alone decides.
            FPicture.LoadFromFile(Write(c.name, 50, 50));
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const EInvalidGraphic& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // The pointer is compared, so it must be the very same graphic object, not merely one of
        // equal size.
        EXPECT_EQ(FPicture.Graphic(), first) << c.name;
    }
    EXPECT_EQ(FChanges, 0);
}

TEST_F(Picture, KeepsWhatItHadWhenTheFileFailsToLoad)
{
    FPicture.LoadFromFile(Write("first.jpg", 30, 20));
    TGraphic* const first = FPicture.Graphic();
    FChanges = 0;
    const std::string broken = (FDir.path() + "/broken.jpg").toStdString();
    // PNG bytes under a .jpg name pass the extension check and fail only in the decoder.
    WriteBytes(broken, MakePng(4, 4));
    EXPECT_THROW(FPicture.LoadFromFile((FDir.path() + "/missing.jpg").toStdString()), EFOpenError);
    EXPECT_THROW(FPicture.LoadFromFile(broken), EJPEGError);
    EXPECT_EQ(FPicture.Graphic(), first);
    EXPECT_EQ(FPicture.Width(), 30);
    EXPECT_EQ(FChanges, 0);
}

TEST_F(Picture, IsEmptyUntilLoadedAndReportsEveryAssign)
{
    EXPECT_EQ(FPicture.Graphic(), nullptr);
    EXPECT_EQ(FPicture.Width(), 0);
    EXPECT_EQ(FPicture.Height(), 0);
    // Assigning nothing still counts as a change, and the size stays 0.
    FPicture.Assign(nullptr);
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(FPicture.Width(), 0);
}

}  // namespace
