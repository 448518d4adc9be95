/*
 * Tests TJPEGImage, which reads a JPEG file's size at load and decodes only when Draw is called,
 * into a bitmap the size of the destination rectangle. Each test writes fixture bytes into a
 * per-test temporary directory through Write, loads them, and draws onto a black canvas that
 * reaches one pixel past dest's far corner, so both the drawn area and any spill beyond it can be
 * checked. Expected pictures are made by calling DecodeJpeg at the covering scale and scaling
 * smoothly with Qt, so a draw has to match that pipeline exactly. Other tests cover files changed
 * after loading, truncated or damaged data, unreadable paths and pictures too large to show.
 */
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/JpegSegments.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/JpegFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// Opaque black; Format_RGB32 pixels read back with alpha 0xFF, so canvas pixels compare equal to
// this value exactly.
constexpr QRgb kCanvasColour = 0xFF000000;

class JpegImage : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        // The file lives in FDir, so it is removed with the fixture.
        const std::string path = (FDir.path() + "/").toStdString() + name;
        WriteBytes(path, bytes);
        return path;
    }

    // Draws the image into dest on a black canvas large enough for it.
    QImage DrawOnCanvas(TJPEGImage& image, const QRect& dest)
    {
        // QRect's right() and bottom() are inclusive, so adding 2 leaves one column and one row
        // past dest for the spill check.
        QImage canvas(dest.right() + 2, dest.bottom() + 2, QImage::Format_RGB32);
        canvas.fill(kCanvasColour);
        QPainter painter(&canvas);
        image.Draw(painter, dest);
        return canvas;
    }

    // QTemporaryDir deletes its directory and everything in it when the fixture is destroyed.
    QTemporaryDir FDir;
};

// Ignores alpha, so it works on canvas pixels and fixture colours alike.
int Distance(QRgb actual, QRgb expected)
{
    return std::max({std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
                     std::abs(qBlue(actual) - qBlue(expected))});
}

// Where the second start-of-scan marker is.
std::size_t SecondScanHeader(const std::vector<unsigned char>& jpeg)
{
    int seen = 0;
    // Inside entropy-coded data a 0xFF byte is followed only by 0x00 or a restart marker, so a
    // 0xFF 0xDA pair is a real scan header; the returned offset is that of its 0xFF byte.
    for (std::size_t at = 0; at + 1 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA && ++seen == 2)
            return at;
    throw std::invalid_argument("fewer than two scans");
}

// Worst distance from colour over the pixels inside rect.
int WorstDistance(const QImage& canvas, const QRect& rect, QRgb colour)
{
    int worst = 0;
    // Inclusive loops to match QRect's inclusive bottom() and right().
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            worst = std::max(worst, Distance(canvas.pixel(x, y), colour));
    return worst;
}

TEST_F(JpegImage, LoadingReadsTheNaturalSizeAndDecodesNothing)
{
    TJPEGImage image;
    image.LoadFromFile(Write("a.jpg", MakeJpeg({.width = 640, .height = 480})));
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
    // A null bitmap after loading shows that nothing has been decoded yet.
    EXPECT_TRUE(image.Bitmap().isNull());
}

TEST_F(JpegImage, DrawsASolidColourScaledIntoDestAndNothingOutside)
{
    constexpr QRgb teal = 0xFF2090A0;
    TJPEGImage image;
    image.LoadFromFile(Write("teal.jpg", MakeJpeg({.width = 1536, .height = 1024, .solid = 0x2090A0})));
    // Smaller than natural, exactly natural, and wider but far flatter than natural: the aspect
    // ratio is not kept, and the bitmap must take dest's size each time.
    const QRect dests[] = {{8, 4, 184, 123}, {1, 2, 1536, 1024}, {3, 3, 3000, 20}};  // preview, natural, enlarged
    for (const QRect& dest : dests) {
        const QImage canvas = DrawOnCanvas(image, dest);
        EXPECT_EQ(image.Bitmap().size(), dest.size());
        EXPECT_LE(WorstDistance(canvas, dest, teal), 4) << dest.width() << "x" << dest.height();
        // The pixels just diagonally outside dest must still be canvas black.
        EXPECT_EQ(canvas.pixel(dest.left() - 1, dest.top() - 1), kCanvasColour);
        EXPECT_EQ(canvas.pixel(dest.right() + 1, dest.bottom() + 1), kCanvasColour);
    }
}

TEST_F(JpegImage, DrawsTheDecodeAtTheCoveringScaleSmoothlyScaledToDest)
{
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 1536, .height = 1024});
    TJPEGImage image;
    image.LoadFromFile(Write("pattern.jpg", jpeg));
    struct Case {
        QRect dest;
        int scale;
    };
    // For 1536x1024, scale 1 decodes 192x128, which covers 184x123; for 500x300, scale 2 gives
    // only 384x256, so scale 3 gives 576x384; anything at or above natural size uses scale 8.
    const Case cases[] = {
        {{8, 4, 184, 123}, 1},     // preview from a 192 x 128 decode
        {{0, 0, 500, 300}, 3},     // from 576 x 384
        {{5, 6, 1536, 1024}, 8},   // natural size: the decode itself, unscaled
        {{0, 0, 1600, 1100}, 8},   // enlarged
    };
    for (const Case& c : cases) {
        const JpegSize decodedSize = ScaledJpegSize({1536, 1024}, c.scale);
        QImage decoded(decodedSize.width, decodedSize.height, QImage::Format_RGB32);
        // The decoder writes straight into the QImage's bits at its bytesPerLine, since
        // Format_RGB32 holds the same native 0xFFRRGGBB words.
        DecodeJpeg(jpeg.data(), jpeg.size(), c.scale, [&decoded](JpegSize) { return JpegRows{decoded.bits(), decoded.bytesPerLine()}; });
        // When the decode already has dest's size it is used unscaled, so the draw must equal the
        // decode exactly.
        const QImage expected = decoded.size() == c.dest.size() ? decoded
                                                                : decoded.scaled(c.dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_EQ(DrawOnCanvas(image, c.dest).copy(c.dest), expected) << c.dest.width() << "x" << c.dest.height();
    }
}

TEST_F(JpegImage, KeepsTheBitmapUntilTheDrawnSizeChanges)
{
    TJPEGImage image;
    image.LoadFromFile(Write("a.jpg", MakeJpeg({.width = 600, .height = 400})));
    DrawOnCanvas(image, {0, 0, 184, 123});
    // cacheKey identifies the image data, so an unchanged key means the bitmap was kept and not
    // decoded again.
    const qint64 first = image.Bitmap().cacheKey();
    DrawOnCanvas(image, {10, 20, 184, 123});  // moved, same size
    EXPECT_EQ(image.Bitmap().cacheKey(), first);
    // A change of height from 123 to 130 alone is enough to make a new bitmap of 184x130.
    DrawOnCanvas(image, {0, 0, 184, 130});
    EXPECT_NE(image.Bitmap().cacheKey(), first);
    EXPECT_EQ(image.Bitmap().size(), QSize(184, 130));
}

TEST_F(JpegImage, DrawsATruncatedFileAsFarAsItGoes)
{
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 300, .height = 200});
    TJPEGImage whole, cut;
    whole.LoadFromFile(Write("whole.jpg", jpeg));
    // Only half the file remains, but the header is intact, so the width still reads as 300.
    cut.LoadFromFile(Write("cut.jpg", Truncated(jpeg, jpeg.size() / 2)));
    EXPECT_EQ(cut.Width(), 300);
    QImage drawn;
    ASSERT_NO_THROW(drawn = DrawOnCanvas(cut, {0, 0, 300, 200}));
    // The top 8 rows lie in the first half of the data and must match the whole file's draw
    // exactly.
    EXPECT_EQ(drawn.copy(0, 0, 300, 8), DrawOnCanvas(whole, {0, 0, 300, 200}).copy(0, 0, 300, 8));
    EXPECT_NO_THROW(DrawOnCanvas(cut, {0, 0, 150, 100}));
}

TEST_F(JpegImage, StillDrawsAfterTheFileIsDeleted)
{
    TJPEGImage image;
    const std::string path = Write("gone.jpg", MakeJpeg({.width = 64, .height = 48, .solid = 0xFFFF00}));
    image.LoadFromFile(path);
    // Drawing still works after the file is gone, so a small file's bytes need no further read
    // from the path.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    const QImage canvas = DrawOnCanvas(image, {0, 0, 32, 24});
    EXPECT_LE(WorstDistance(canvas, {0, 0, 32, 24}, 0xFFFFFF00), 4);
}

// A camera's file is larger than the head read at load: the rest is read from the file kept open.
TEST_F(JpegImage, ReadsTheRestOfALargeFileAsItIsWhenDrawn)
{
    const std::vector<unsigned char> photo = MakeJpeg({.width = 3000, .height = 2000, .quality = 95});
    const std::vector<unsigned char> edited = MakeJpeg({.width = 3000, .height = 2000, .quality = 40});
    // The photo is more than twice the head read at load, so drawing it has to read beyond the
    // head.
    ASSERT_GT(photo.size(), 2 * JpegSegments::kHeadBytes);
    const QRect dest(0, 0, 375, 250);
    TJPEGImage reference;
    reference.LoadFromFile(Write("reference.jpg", photo));
    const QImage expected = DrawOnCanvas(reference, dest);
    TJPEGImage editedReference;
    editedReference.LoadFromFile(Write("edited-reference.jpg", edited));
    const QImage expectedEdited = DrawOnCanvas(editedReference, dest);
    // The two references must differ, or the "rewritten in place" case could not tell which
    // version was drawn.
    ASSERT_NE(expected, expectedEdited);

    const struct {
        const char* change;
        std::function<void(const std::string&)> after;
        const QImage* shows;  // nullptr: anything, but no exception
    } cases[] = {
        {"none", [](const std::string&) {}, &expected},
        {"deleted", [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); }, &expected},
        {"moved away", [](const std::string& path) { ASSERT_EQ(std::rename(path.c_str(), (path + ".moved").c_str()), 0); }, &expected},
        // Not a mix of the two versions: the head was read before the edit.
        {"rewritten in place", [&](const std::string& path) { WriteBytes(path, edited); }, &expectedEdited},
        {"cut short", [&](const std::string& path) { WriteBytes(path, Truncated(photo, photo.size() / 3)); }, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = Write(std::string("photo-") + c.change + ".jpg", photo);
        TJPEGImage image;
        image.LoadFromFile(path);
        c.after(path);
        QImage drawn;
        ASSERT_NO_THROW(drawn = DrawOnCanvas(image, dest)) << c.change;
        if (c.shows) {
            EXPECT_EQ(drawn, *c.shows) << c.change;
        }
    }
}

TEST_F(JpegImage, LoadsAnEmptyFileAsAnEmptyPicture)
{
    TJPEGImage image;
    // An empty file loads without error as a 0x0 picture.
    ASSERT_NO_THROW(image.LoadFromFile(Write("empty.jpg", {})));
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_TRUE(image.Empty());
    const QImage canvas = DrawOnCanvas(image, {0, 0, 10, 10});
    // Drawing an empty picture paints nothing: every pixel of dest stays exactly black.
    EXPECT_EQ(WorstDistance(canvas, {0, 0, 10, 10}, kCanvasColour), 0);
}

TEST_F(JpegImage, RejectsDataThatIsNoJpegAndKeepsThePreviousPicture)
{
    const std::string text = "Not a picture\n";
    const std::vector<unsigned char> notJpegs[] = {MakePng(20, 10), {text.begin(), text.end()}};
    for (const auto& bytes : notJpegs) {
        TJPEGImage image;
        image.LoadFromFile(Write("good.jpg", MakeJpeg({.width = 40, .height = 30})));
        try {
            // The failed load must leave the image as it was: still 40 wide and still drawable.
            image.LoadFromFile(Write("bad.jpg", bytes));
            ADD_FAILURE() << "no error";
        } catch (const EJPEGError& error) {
            EXPECT_EQ(error.what(), "JPEG error #" + std::to_string(JERR_NO_SOI));
        }
        EXPECT_EQ(image.Width(), 40);
        EXPECT_NO_THROW(DrawOnCanvas(image, {0, 0, 40, 30}));
    }
}

TEST_F(JpegImage, ReportsAFileThatCannotBeReadByNameAndReason)
{
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string missing = (FDir.path() + "/missing.jpg").toStdString();
    const std::string directory = (FDir.path() + "/folder.jpg").toStdString();
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(directory)));
    // A missing path fails at open with ENOENT, while a directory opens and fails on reading with
    // EISDIR; both messages quote the path and the system's error text.
    const Case cases[] = {
        {missing, "Cannot open file \"" + missing + "\": " + std::strerror(ENOENT)},
        {directory, "Cannot read file \"" + directory + "\": " + std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        TJPEGImage image;
        try {
            image.LoadFromFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // A failed load leaves a fresh image empty.
        EXPECT_TRUE(image.Empty());
    }
}

TEST_F(JpegImage, DrawingADamagedScanThrowsTheDecoderError)
{
    // The second scan header of a progressive file asks for coefficients up to 64; the last is 63.
    std::vector<unsigned char> jpeg = MakeJpeg({.width = 64, .height = 64, .progressive = true});
    const std::size_t scan = SecondScanHeader(jpeg);
    // The component count byte follows the two marker bytes and the two length bytes; each
    // component then takes two bytes, so with 3 components Se sits at scan+12.
    const int components = jpeg[scan + 4];
    jpeg[scan + 5 + 2 * components + 1] = 64;  // after marker, length, count and component selectors: Ss, Se

    TJPEGImage image;
    // Loading reads only the header and accepts the file; the damage is found when the scans are
    // decoded.
    image.LoadFromFile(Write("damaged.jpg", jpeg));
    try {
        DrawOnCanvas(image, {0, 0, 64, 64});
        FAIL() << "no error";
    } catch (const EJPEGError& error) {
        EXPECT_EQ(error.what(), "JPEG error #" + std::to_string(JERR_BAD_PROGRESSION));
    }
    // After the failure no bitmap is left behind.
    EXPECT_TRUE(image.Bitmap().isNull());
}

TEST_F(JpegImage, RefusesAHugePictureWhenDrawnInsteadOfAllocatingGigabytes)
{
    struct Case {
        bool progressive;
        QRect dest;
    };
    // A baseline file drawn at full size, and a progressive file refused even for a 184x184
    // preview because its coefficients are held at natural size.
    const Case cases[] = {{false, {0, 0, 65000, 65000}}, {true, {0, 0, 184, 184}}};  // zoom, preview
    for (const Case& c : cases) {
        TJPEGImage image;
        // The claimed 65000x65000 replaces the header size of a 16x16 file, so loading succeeds
        // and reports that width.
        image.LoadFromFile(Write("huge.jpg", WithClaimedSize(MakeJpeg({.width = 16, .height = 16, .progressive = c.progressive}), 65000, 65000)));
        EXPECT_EQ(image.Width(), 65000);
        QImage canvas(200, 200, QImage::Format_RGB32);
        QPainter painter(&canvas);
        try {
            image.Draw(painter, c.dest);
            ADD_FAILURE() << "no error, progressive " << c.progressive;
        } catch (const EInvalidGraphic& error) {
            EXPECT_STREQ(error.what(), "The picture is too large to show (65000 \u00d7 65000 pixels)");
        }
    }
}

}  // namespace
