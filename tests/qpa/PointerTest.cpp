// What the pointer shows: the first hover over a freshly read list, the zoom window's size, and a hover
// that never scrolls the list under the pointer.
#include "platform/detail/PlatformOnly.h"
#include "tests/qpa/WindowInput.h"
#include "windows/ZoomInFm.h"

namespace {
constexpr std::uint32_t kRed = 0xff0000;
constexpr std::uint32_t kGreen = 0x00ff00;
constexpr std::uint32_t kBlue = 0x0000ff;
constexpr std::uint32_t kYellow = 0xffff00;
}

class Pointer : public WindowInput {};

TEST_F(Pointer, TheFirstHoverOverAFreshlyReadListShowsThatEntry)
{
    struct Case {
        const char* what;
        std::function<void()> before;  // what happened since the list was read
        int hovered;
        std::uint32_t shown;
    };
    const Case cases[] = {
        {"right after start, the first entry", [] {}, 0, kRed},
        {"right after start, another entry", [] {}, 1, kGreen},
        {"after a change of folder, the position last shown",
         [this] {
             MoveOver(left_.list, 1);
             left_.list->SetDirectory(Path("two"));
         },
         1, kYellow},
        {"after a change of folder and back, the position last shown",
         [this] {
             MoveOver(left_.list, 0);
             left_.list->SetDirectory(Path("two"));
             left_.list->SetDirectory(Path("one"));
         },
         0, kRed},
    };
    for (const Case& c : cases) {
        Photo("one/a.jpg", 64, 48, kRed);
        Photo("one/b.jpg", 64, 48, kGreen);
        Photo("two/c.jpg", 48, 64, kBlue);
        Photo("two/d.jpg", 40, 30, kYellow);
        left_.list->SetDirectory(Path("one"));
        c.before();
        QTest::mouseMove(Window(), InWindow(left_.list, {20, 200}));  // off the list: nothing moves
        MoveOver(left_.list, c.hovered);
        EXPECT_TRUE(Near(PreviewColour(left_), c.shown)) << c.what;
        EXPECT_EQ(left_.list->ItemIndex(), c.hovered) << c.what;
        EXPECT_TRUE(reports_.empty()) << c.what;
        TearDown();  // a fresh window and folder for the next case
        SetUp();
    }
}

TEST_F(Pointer, ADoubleClickOnTheFirstEntryRightAfterStartZoomsIt)
{
    Photo("one/a.jpg", 64, 48, kRed);
    Photo("one/b.jpg", 40, 30, kGreen);
    left_.list->SetDirectory(Path("one"));
    MoveOver(left_.list, 0);
    QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, Row(left_.list, 0));
    QApplication::processEvents();
    ASSERT_NE(ZoomInFm, nullptr);
    EXPECT_TRUE(ZoomInFm->Widget(PlatformOnly())->isVisible());
    EXPECT_EQ(ZoomInFm->ClientWidth(), 64);
    EXPECT_EQ(ZoomInFm->ClientHeight(), 48);
    EXPECT_TRUE(Near(ZoomInFm->Widget(PlatformOnly())->grab().toImage().pixel(62, 46), kRed));
}

// With Auto Show off the pointer makes an entry current without showing it; Zoom In then shows that
// entry in a window of its own picture's size, whatever the preview showed last.
TEST_F(Pointer, TheZoomWindowTakesTheSizeOfThePictureItShows)
{
    struct Case {
        int previewed, zoomed;
        int width, height;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {0, 1, 60, 40, kGreen},   // a small photo after a big one: no empty space around it
        {1, 0, 200, 150, kRed},   // a big photo after a small one: not cut off
        {0, 2, 30, 90, kBlue},    // another shape
        {1, 1, 60, 40, kGreen},   // the photo previewed itself
    };
    for (const Case& c : cases) {
        Photo("one/big.jpg", 200, 150, kRed);
        Photo("one/small.jpg", 60, 40, kGreen);
        Photo("one/tall.jpg", 30, 90, kBlue);
        left_.list->SetDirectory(Path("one"));
        MoveOver(left_.list, c.previewed);
        Menu(left_.list, c.previewed, Qt::Key_A);  // Auto Show off
        ASSERT_FALSE(left_.list->ShowJPG());
        Menu(left_.list, c.zoomed, Qt::Key_Z);
        ASSERT_NE(ZoomInFm, nullptr);
        EXPECT_TRUE(ZoomInFm->Widget(PlatformOnly())->isVisible());
        EXPECT_EQ(ZoomInFm->ClientWidth(), c.width) << c.zoomed;
        EXPECT_EQ(ZoomInFm->ClientHeight(), c.height) << c.zoomed;
        QImage shot = ZoomInFm->Widget(PlatformOnly())->grab().toImage();
        EXPECT_TRUE(Near(shot.pixel(c.width - 2, c.height - 2), c.colour)) << c.zoomed;
        EXPECT_TRUE(Near(shot.pixel(1, 1), c.colour)) << c.zoomed;
        EXPECT_TRUE(reports_.empty()) << reports_.front();
        TearDown();
        SetUp();
    }
}

// A hover over the half-visible bottom row keeps the list still, so the pointer stays over the photo it
// shows; the keyboard and the program's own moves still bring the current entry into view.
TEST_F(Pointer, AHoverNeverScrollsTheListButKeysAndCodeDo)
{
    const std::uint32_t colours[] = {kRed, kGreen, kBlue, kYellow, 0x00ffff, 0xff00ff, 0x808080, 0xffffff,
                                     0x000000, 0xff8000};
    for (int i = 0; i < 10; ++i)
        Photo("many/p" + std::to_string(i) + ".jpg", 64, 48, colours[i]);
    left_.list->SetDirectory(Path("many"));
    QWidget* viewport = Viewport(left_.list);
    const int fullRows = viewport->height() / 20;
    ASSERT_NE(viewport->height() % 20, 0) << "the list has no half-visible row to try";
    const int halfRow = fullRows;

    // A scan down the list, pixel by pixel, to inside the half-visible row.
    for (int y = 2; y <= halfRow * 20 + 2; ++y)
        QTest::mouseMove(Window(), InWindow(left_.list, {20, y}));
    EXPECT_EQ(left_.list->TopIndex(), 0);
    EXPECT_EQ(left_.list->ItemIndex(), halfRow);
    EXPECT_TRUE(Near(PreviewColour(left_), colours[halfRow]));
    QTest::mouseMove(Window(), InWindow(left_.list, {30, halfRow * 20 + 3}));  // on within the same row
    EXPECT_EQ(left_.list->TopIndex(), 0);
    EXPECT_EQ(left_.list->ItemIndex(), halfRow);

    QTest::keyClick(left_.list->Widget(PlatformOnly()), Qt::Key_Down);
    EXPECT_EQ(left_.list->ItemIndex(), halfRow + 1);
    EXPECT_EQ(left_.list->TopIndex(), halfRow + 2 - fullRows);
    EXPECT_TRUE(Near(PreviewColour(left_), colours[halfRow + 1]));

    left_.list->SetItemIndex(0);
    EXPECT_EQ(left_.list->TopIndex(), 0);
    left_.list->SetItemIndex(9);
    EXPECT_EQ(left_.list->TopIndex(), 10 - fullRows);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}
