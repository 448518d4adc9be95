/*
 * Writes JPEGs whose four quadrants hold four known colours under each EXIF Orientation value. It
 * then checks that the left pane's preview and the zoom window show those colours in the right
 * quadrants, at the stored or turned size. UntilSharp pumps events until the image no longer owes
 * its sharp picture, so most checks look at the finished picture rather than a draft. Other tests
 * check that drafts from the EXIF thumbnail and from a large preview are turned like the picture,
 * and that a turned picture is fitted as a portrait.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Image.h"
#include "tests/support/PaneFixture.h"
#include "windows/ZoomInFm.h"

// A camera stores a portrait shot landscape and says so in EXIF Orientation: the picture shows the right
// way up in the preview and in the zoom window, at the size as shown.
namespace {

constexpr std::uint32_t kRed = 0xE02020, kGreen = 0x20C040, kBlue = 0x2040E0, kYellow = 0xE0D020;
// QuadrantsWrong samples them in this order: top-left, top-right, bottom-left, bottom-right.
constexpr std::array<std::uint32_t, 4> kQuadrants = {kRed, kGreen, kBlue, kYellow};

// Each channel may differ by up to 24 from the expected colour.
bool Near(QRgb pixel, std::uint32_t colour)
{
    auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
    return near(qRed(pixel), (colour >> 16) & 0xff) && near(qGreen(pixel), (colour >> 8) & 0xff) && near(qBlue(pixel), colour & 0xff);
}

// Which quadrant colours a shot shows, "" when they are right, else what was seen where.
std::string QuadrantsWrong(const QImage& shot, int width, int height)
{
    std::string wrong;
    // The samples are taken at the quarter points. For 184 x 123 they are (46,30), (138,30),
    // (46,92) and (138,92), each well inside its quadrant.
    const QPoint centres[] = {{width / 4, height / 4}, {3 * width / 4, height / 4}, {width / 4, 3 * height / 4}, {3 * width / 4, 3 * height / 4}};
    for (int i = 0; i < 4; ++i)
        if (!Near(shot.pixel(centres[i]), kQuadrants[i]))
            wrong += "quadrant " + std::to_string(i) + " is " + QColor(shot.pixel(centres[i])).name().toStdString() + "; ";
    return wrong;
}

// Waits at most 10 seconds in 20 ms slices. If the picture is still owed after that, it returns
// anyway and the checks that follow see whatever was painted.
void UntilSharp(TImage* image)
{
    QElapsedTimer clock;
    clock.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (image->SharpPictureOwed() && clock.elapsed() < 10000);
}

// An empty orientation writes no Orientation tag at all.
struct Case {
    std::optional<int> orientation;
    bool portrait;  // shown 64 x 96 rather than 96 x 64
};

}  // namespace

class Orientation : public PaneFixture {};

TEST_F(Orientation, EveryOrientationShowsUprightInThePreviewAndTheZoomWindow)
{
    // Orientations 5 to 8 swap width and height. A missing tag, 1 to 4, and the values 0, 9 and
    // 0x106 outside 1 to 8 all keep the stored 96 x 64.
    const Case cases[] = {
        {std::nullopt, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, true},
        {6, true},             {7, true},  {8, true},  {0, false}, {9, false}, {0x106, false},
    };
    std::filesystem::create_directories(Path("photos"));
    // The names run from 10.jpg upward, so all have two digits and the sorted list puts case i at
    // index i.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        WriteBytes(Path("photos/" + std::to_string(10 + i) + ".jpg"),
                   MakeJpeg({.width = 96, .height = 64, .orientation = cases[i].orientation, .quadrants = kQuadrants}));
    left_.list->SetDirectory(Path("photos"));
    ASSERT_EQ(left_.list->Items().Count(), static_cast<int>(std::size(cases)));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("orientation " + (c.orientation ? std::to_string(*c.orientation) : std::string("absent")));
        // As hovering shows it and makes it current; the list is taller than its box.
        RunReportingErrors([&] { left_.list->ShowPicture(static_cast<int>(i)); });
        // ShowPicture alone does not make the entry current, so the index is set as hovering would
        // set it.
        left_.list->SetItemIndex(static_cast<int>(i));
        UntilSharp(left_.image);
        const int width = c.portrait ? 64 : 96, height = c.portrait ? 96 : 64;
        EXPECT_EQ(left_.list->PictureWidth(), width);
        EXPECT_EQ(left_.list->PictureHeight(), height);
        // Both sizes keep the picture's shape. 184 x 123 is 96 x 64 scaled up (184 × 64 / 96 ≈
        // 122.7), and 128 x 192 is the turned 64 x 96 scaled up.
        const QSize preview = c.portrait ? QSize(128, 192) : QSize(184, 123);
        EXPECT_EQ(left_.image->Widget(PlatformOnly())->size(), preview);
        EXPECT_EQ(QuadrantsWrong(left_.image->Widget(PlatformOnly())->grab().toImage(), preview.width(), preview.height()), "") << "in the preview";

        // ZoomIn opens the zoom window ZoomInFm. Its client area must equal the picture at its
        // shown size, turned when portrait.
        RunReportingErrors([this] { left_.list->ZoomIn(nullptr); });
        ASSERT_NE(ZoomInFm, nullptr);
        UntilSharp(ZoomInFm->ImageZm);
        EXPECT_EQ(ZoomInFm->ClientWidth(), width);
        EXPECT_EQ(ZoomInFm->ClientHeight(), height);
        EXPECT_EQ(QuadrantsWrong(ZoomInFm->Widget(PlatformOnly())->grab().toImage(), width, height), "") << "in the zoom window";
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The thumbnail is stored turned as the picture is: the draft shows upright too.
TEST_F(Orientation, TheThumbnailDraftIsTurnedAsThePicture)
{
    std::filesystem::create_directories(Path("photos"));
    WriteBytes(Path("photos/a.jpg"), MakeJpeg({.width = 64, .height = 64, .solid = 0x808080}));
    // The 96 x 64 thumbnail is stored landscape like the 960 x 640 picture; orientation 8 turns
    // both into a portrait.
    WriteBytes(Path("photos/b.jpg"), MakeJpeg({.width = 960, .height = 640, .exifThumbnail = ExifThumbnailSpec{.width = 96, .height = 64},
                                               .orientation = 8, .quadrants = kQuadrants}));
    left_.list->SetDirectory(Path("photos"));
    left_.list->ShowPicture(1);
    // The box already has the portrait size before any waiting, so the fit uses the turned size
    // from the start.
    EXPECT_EQ(left_.image->Widget(PlatformOnly())->size(), QSize(128, 192));
    const QImage draft = left_.image->Widget(PlatformOnly())->grab().toImage();
    // Checked after the grab: since the sharp picture is still owed, the grab above captured the
    // thumbnail draft.
    ASSERT_TRUE(left_.image->SharpPictureOwed()) << "the draft was not painted";
    EXPECT_EQ(QuadrantsWrong(draft, 128, 192), "");
    UntilSharp(left_.image);
    EXPECT_EQ(QuadrantsWrong(left_.image->Widget(PlatformOnly())->grab().toImage(), 128, 192), "");
}

// So is a camera's large preview, which is stored turned as the picture is too.
TEST_F(Orientation, TheLargePreviewDraftIsTurnedAsThePicture)
{
    std::filesystem::create_directories(Path("photos"));
    WriteBytes(Path("photos/a.jpg"), MakeJpeg({.width = 64, .height = 64, .solid = 0x808080}));
    // The 960 x 640 preview has the picture's 3:2 shape and is stored landscape, and orientation 6
    // turns both into a portrait.
    WriteBytes(Path("photos/b.jpg"), MakeJpeg({.width = 1920, .height = 1280, .largePreview = ExifThumbnailSpec{.width = 960, .height = 640},
                                               .orientation = 6, .quadrants = kQuadrants}));
    left_.list->SetDirectory(Path("photos"));
    left_.list->ShowPicture(1);
    EXPECT_EQ(left_.image->Widget(PlatformOnly())->size(), QSize(128, 192));
    const QImage draft = left_.image->Widget(PlatformOnly())->grab().toImage();
    ASSERT_TRUE(left_.image->SharpPictureOwed()) << "the draft was not painted";
    EXPECT_EQ(QuadrantsWrong(draft, 128, 192), "");
    UntilSharp(left_.image);
    EXPECT_EQ(QuadrantsWrong(left_.image->Widget(PlatformOnly())->grab().toImage(), 128, 192), "");
}

// A camera's 6000 x 4000 portrait is fitted as a portrait: 128 x 192 in the main window's box.
TEST_F(Orientation, APortraitStoredLandscapeIsFittedAsAPortrait)
{
    std::filesystem::create_directories(Path("photos"));
    // Orientation 6 is added to a 600 x 400 file, so the list reports 400 x 600 and the image gets
    // the portrait box of 128 x 192.
    WriteBytes(Path("photos/a.jpg"), WithExifOrientation(MakeJpeg({.width = 600, .height = 400, .solid = 0x808080}), 6));
    left_.list->SetDirectory(Path("photos"));
    left_.list->ShowPicture(0);
    EXPECT_EQ(left_.list->PictureWidth(), 400);
    EXPECT_EQ(left_.list->PictureHeight(), 600);
    EXPECT_EQ(left_.image->Width(), 128);
    EXPECT_EQ(left_.image->Height(), 192);
}
