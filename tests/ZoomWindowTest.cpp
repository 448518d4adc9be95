/*
 * Checks the zoom window that a list opens on its current entry. It opens at the picture's natural
 * size and is shared between lists through the ZoomInFm global. It hides and reappears where it
 * was left, and it reports failed loads, pictures too large to show and printing without a
 * printer. It goes away with the list that owns it. Helpers sample the painted widget with a
 * tolerance for JPEG colours, and ShowEntry and Zoom drive a list as hovering and zooming would;
 * each test reads any messages from reports_.
 */
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Menus.h"
#include "tests/support/PaneFixture.h"
#include "windows/ZoomInFm.h"

namespace {
// Written as 0xRRGGBB, the byte order that Near splits them in.
constexpr std::uint32_t kRed = 0xff0000;
constexpr std::uint32_t kGreen = 0x00ff00;
constexpr std::uint32_t kBlue = 0x0000ff;

// Grabs what the window's widget has painted, so the pixel reflects what is on screen, at
// widget-relative coordinates.
QRgb PixelOf(TForm* form, int x, int y)
{
    return form->Widget(PlatformOnly())->grab().toImage().pixel(x, y);
}

// JPEG colours come back near, not exact.
bool Near(QRgb pixel, std::uint32_t colour)
{
    // Each channel may be off by up to 16. A pixel of (0, 0, 240) is near kBlue, since |240 - 255|
    // = 15, but (0, 0, 230) is not.
    auto near = [](int a, int b) { return std::abs(a - b) <= 16; };
    return near(qRed(pixel), (colour >> 16) & 0xff) && near(qGreen(pixel), (colour >> 8) & 0xff) &&
           near(qBlue(pixel), colour & 0xff);
}

// The defaulted == lets EXPECT_EQ compare both fields at once.
struct Size {
    int width, height;
    bool operator==(const Size&) const = default;
};
// The client area; tests compare it with PictureSizeOf to show that the window fits its picture.
Size ClientSizeOf(const TForm* form)
{
    return {form->ClientWidth(), form->ClientHeight()};
}
Size PictureSizeOf(TZoomInFm* window)
{
    return {window->ImageZm->Picture().Width(), window->ImageZm->Picture().Height()};
}
}  // namespace

class ZoomWindow : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // A window left over from an earlier test would make this test's checks on ZoomInFm pass
        // or fail for the wrong reason.
        ASSERT_EQ(ZoomInFm, nullptr) << "a zoom window outlived the list that owned it";
    }

    // Shows entry index of list in its preview, as hovering over it does.
    void ShowEntry(TDDListBox* list, int index)
    {
        // Hovering another entry first means the final hover is a change of entry, never a repeat
        // of the one already shown.
        if (list->LastIndex() == index)
            Hover(list, index == 0 ? 1 : 0);
        Hover(list, index);
        ASSERT_EQ(list->LastIndex(), index);
    }

    static void Zoom(TDDListBox* list)
    {
        // Called with no sender, as an event handler would be; processEvents lets the window show
        // and resize before the checks.
        RunReportingErrors([list] { list->ZoomIn(nullptr); });
        QApplication::processEvents();
    }
};

TEST_F(ZoomWindow, ADoubleClickOpensTheSharedWindowAtItsPlaceAtTheNaturalSize)
{
    Photo("photos/a.jpg", 64, 48, kRed);
    Photo("photos/b.jpg", 40, 30, kBlue);
    left_.list->SetDirectory(Path("photos"));
    right_.list->SetDirectory(Path("photos"));
    ShowEntry(left_.list, 1);

    // The double-click goes to the viewport, which is the widget that receives a scroll area's
    // mouse events.
    auto* viewport = static_cast<QAbstractScrollArea*>(left_.list->Widget(PlatformOnly()))->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QApplication::processEvents();

    ASSERT_NE(ZoomInFm, nullptr);
    TZoomInFm* window = ZoomInFm;
    EXPECT_EQ(window->Owner(), left_.list);
    EXPECT_TRUE(window->Widget(PlatformOnly())->isVisible());
    EXPECT_EQ(window->Caption(), "Zoom In");
    EXPECT_EQ(window->BorderStyle(), bsNone);
    EXPECT_TRUE(window->Widget(PlatformOnly())->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->Left(), 216);
    EXPECT_EQ(window->Top(), 67);
    // 40 by 30 is b.jpg, entry 1, at its natural size with no stretching.
    EXPECT_EQ(ClientSizeOf(window), (Size{40, 30}));
    EXPECT_EQ(PictureSizeOf(window), (Size{40, 30}));
    EXPECT_FALSE(window->ImageZm->Stretch());
    EXPECT_EQ(window->ImageZm->Width(), 40);
    EXPECT_EQ(window->ImageZm->Height(), 30);
    // A point near the bottom-right corner, still inside the 40 by 30 picture.
    EXPECT_TRUE(Near(PixelOf(window, 38, 28), kBlue));

    // The other list zooms into the same window, resized in place.
    window->SetLeft(300);
    window->SetTop(200);
    // Entry 0 is a.jpg at 64 by 48. The window is reused and keeps its position and its first
    // owner.
    ShowEntry(right_.list, 0);
    Zoom(right_.list);
    EXPECT_EQ(ZoomInFm, window);
    EXPECT_EQ(window->Owner(), left_.list);
    EXPECT_EQ(window->Left(), 300);
    EXPECT_EQ(window->Top(), 200);
    EXPECT_EQ(ClientSizeOf(window), (Size{64, 48}));
    EXPECT_TRUE(Near(PixelOf(window, 62, 46), kRed));
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ZoomWindow, IsBuiltAsItsLayoutSays)
{
    TZoomInFm window(nullptr);
    EXPECT_EQ(window.Name(), "ZoomInFm");
    EXPECT_EQ(ClientSizeOf(&window), (Size{352, 365}));
    EXPECT_EQ(window.ImageZm->Left(), 0);
    EXPECT_EQ(window.ImageZm->Top(), 0);
    EXPECT_EQ(window.ImageZm->Width(), 352);
    EXPECT_EQ(window.ImageZm->Height(), 365);
    EXPECT_EQ(window.Widget(PlatformOnly())->font().pixelSize(), 11);
    EXPECT_EQ(window.PopupMenu(), window.PopupMenu1);
    ASSERT_EQ(window.PopupMenu1->Count(), 2);
    EXPECT_EQ(window.PopupMenu1->Items(0), window.Close1);
    EXPECT_EQ(window.Close1->Caption(), "&Close");
    EXPECT_EQ(window.Close1->ShortCut(), 16451);
    EXPECT_EQ(window.PopupMenu1->Items(1), window.Print1);
    EXPECT_EQ(window.Print1->Caption(), "&Print");
    EXPECT_EQ(window.Print1->ShortCut(), 16464);
    // The same shortcuts, as the underlying QAction carries them.
    EXPECT_EQ(window.Close1->Action(PlatformOnly())->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(window.Print1->Action(PlatformOnly())->shortcut(), QKeySequence("Ctrl+P"));
}

TEST_F(ZoomWindow, HidesAndShowsAgainWhereItWasLeftWithItsPicture)
{
    struct Way {
        const char* name;
        std::function<void(TZoomInFm*)> hide;
    };
    const Way ways[] = {
        {"Ctrl+C",
         [](TZoomInFm* w) {
             // A key click goes to the active window, so it must be active for the shortcut to
             // reach it.
             ASSERT_TRUE(w->Widget(PlatformOnly())->isActiveWindow());
             QTest::keyClick(w->Widget(PlatformOnly()), Qt::Key_C, Qt::ControlModifier);
         }},
        {"&Close from its menu",
         [](TZoomInFm* w) {
             // Queued before the context menu event is sent: if the menu runs its own loop, the
             // key press is delivered from inside that loop, and C chooses &Close.
             QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C); });
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w->Widget(PlatformOnly())->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(w->Widget(PlatformOnly()), &event);
         }},
        {"a double-click on it", [](TZoomInFm* w) { QTest::mouseDClick(w->Widget(PlatformOnly()), Qt::LeftButton); }},
    };
    Photo("photos/a.jpg", 64, 48, kRed);
    Photo("photos/b.jpg", 40, 30, kBlue);
    left_.list->SetDirectory(Path("photos"));
    ShowEntry(left_.list, 1);
    for (const Way& way : ways) {
        Zoom(left_.list);
        TZoomInFm* window = ZoomInFm;
        window->SetLeft(250);
        window->SetTop(150);
        QApplication::processEvents();

        way.hide(window);
        QApplication::processEvents();
        EXPECT_FALSE(window->Widget(PlatformOnly())->isVisible()) << way.name;
        EXPECT_EQ(ZoomInFm, window) << way.name;
        // The picture is kept while the window is hidden.
        EXPECT_EQ(PictureSizeOf(window), (Size{40, 30})) << way.name;

        // The same list zooms again on the same entry, and the hidden window comes back where it
        // was moved to.
        Zoom(left_.list);
        EXPECT_TRUE(window->Widget(PlatformOnly())->isVisible()) << way.name;
        EXPECT_EQ(window->Left(), 250) << way.name;
        EXPECT_EQ(window->Top(), 150) << way.name;
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// With hover preview off the pointer makes an entry current without showing it; the zoom still takes
// the size of the picture it shows, not of the one the preview showed.
TEST_F(ZoomWindow, WithHoverPreviewOffTheWindowHasTheSizeOfTheCurrentEntrysPicture)
{
    Photo("photos/a.jpg", 64, 48, kRed);
    Photo("photos/b.jpg", 100, 80, kGreen);
    Photo("photos/c.jpg", 30, 20, kBlue);
    left_.list->SetDirectory(Path("photos"));

    // The preview now shows b.jpg at 100 by 80, which is larger than the picture the zoom will
    // show.
    ShowEntry(left_.list, 1);
    left_.list->AutoShowClick(nullptr);
    Hover(left_.list, 0);
    Zoom(left_.list);
    ASSERT_NE(ZoomInFm, nullptr);
    EXPECT_EQ(left_.list->PictureWidth(), 100);  // the preview's picture stays what it was
    // The zoom takes a.jpg's 64 by 48, not the preview's 100 by 80.
    EXPECT_EQ(ClientSizeOf(ZoomInFm), (Size{64, 48}));
    EXPECT_EQ(PictureSizeOf(ZoomInFm), (Size{64, 48}));
    EXPECT_TRUE(Near(PixelOf(ZoomInFm, 1, 1), kRed));
    EXPECT_TRUE(Near(PixelOf(ZoomInFm, 62, 46), kRed));

    // c.jpg, 30 by 20, becomes current without being shown.
    Hover(left_.list, 2);
    Zoom(left_.list);
    EXPECT_EQ(ClientSizeOf(ZoomInFm), (Size{30, 20}));
    EXPECT_TRUE(Near(PixelOf(ZoomInFm, 28, 18), kBlue));
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ZoomWindow, AListThatHasShownNothingZoomsAtThePicturesSize)
{
    Photo("photos/a.jpg", 64, 48, kRed);
    left_.list->SetDirectory(Path("photos"));
    left_.list->AutoShowClick(nullptr);
    Hover(left_.list, 0);  // current, not shown
    Zoom(left_.list);
    ASSERT_NE(ZoomInFm, nullptr);
    EXPECT_TRUE(ZoomInFm->Widget(PlatformOnly())->isVisible());
    // A picture width of 0 shows that the preview never loaded anything.
    EXPECT_EQ(left_.list->PictureWidth(), 0);
    EXPECT_EQ(ClientSizeOf(ZoomInFm), (Size{64, 48}));
    EXPECT_EQ(PictureSizeOf(ZoomInFm), (Size{64, 48}));
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// A failed load ends the zoom: the window exists, but keeps its old picture at its size and stays
// hidden if it was; the report names the file.
TEST_F(ZoomWindow, AFailedLoadIsReportedAndTheWindowKeepsItsPictureAndVisibility)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;  // after entry 2 has been shown, before the zoom
        const char* report;
    };
    const Case cases[] = {
        {"no current entry", [this] { Hover(left_.list, 7); }, "List index out of bounds (-1)"},
        {"the file has gone", [this] { std::filesystem::remove(Path("photos/c.jpg")); }, "Cannot open file"},
        {"not a JPEG", [this] { Write(Path("photos/c.jpg"), "not a picture"); }, "JPEG error #"},
    };
    for (const Case& c : cases) {
        Photo("photos/a.jpg", 64, 48, kRed);
        Photo("photos/b.jpg", 40, 30, kBlue);
        Photo("photos/c.jpg", 20, 10, kGreen);
        left_.list->SetDirectory(Path("photos"));
        ShowEntry(left_.list, 1);
        Zoom(left_.list);
        ASSERT_NE(ZoomInFm, nullptr);
        // Each case runs twice: once with the window visible and once after Close1 has hidden it.
        for (bool hidden : {false, true}) {
            if (hidden)
                ZoomInFm->Close1->Click();
            reports_.clear();
            ShowEntry(left_.list, 2);
            c.spoil();
            Zoom(left_.list);
            ASSERT_EQ(reports_.size(), 1u) << c.what;
            // The report must start with the expected words.
            EXPECT_EQ(reports_[0].find(c.report), 0u) << c.what << ": " << reports_[0];
            if (c.report[0] != 'L')  // a file was read: the report names it after its own words
                EXPECT_NE(reports_[0].find(Path("photos/c.jpg")), std::string::npos) << reports_[0];
            // 40 by 30 is b.jpg from the first zoom, which is still the window's picture.
            EXPECT_EQ(ClientSizeOf(ZoomInFm), (Size{40, 30})) << c.what;
            EXPECT_EQ(PictureSizeOf(ZoomInFm), (Size{40, 30})) << c.what;
            EXPECT_EQ(ZoomInFm->Widget(PlatformOnly())->isVisible(), !hidden) << c.what;
            // Restores c.jpg and shows entry 1 again, so the next pass starts as this one did.
            Photo("photos/c.jpg", 20, 10, kGreen);
            ShowEntry(left_.list, 1);
        }
    }
}

TEST_F(ZoomWindow, WithNoCurrentEntryTheFirstZoomStillCreatesTheWindowHidden)
{
    Photo("photos/a.jpg", 64, 48, kRed);
    left_.list->SetDirectory(Path("photos"));
    // Nothing was hovered, so there is no current entry.
    Zoom(left_.list);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "List index out of bounds (-1)");
    ASSERT_NE(ZoomInFm, nullptr);
    EXPECT_FALSE(ZoomInFm->Widget(PlatformOnly())->isVisible());
}

// A window of that size would cost as much memory as the picture that cannot be decoded, or be
// beyond what X can show while covering the screen with nothing.
TEST_F(ZoomWindow, APictureTooLargeForAWindowIsReportedAndNothingIsShown)
{
    // 40000 by 100, 100 by 40000, and 12000 by 11000, which is 132 million pixels.
    const Size sizes[] = {{40000, 100}, {100, 40000}, {12000, 11000}};
    for (Size size : sizes) {
        Photo("photos/a.jpg", 64, 48, kRed);
        Photo("photos/b.jpg", 40, 30, kBlue);
        // A real 16 by 16 JPEG whose header claims the given size.
        WriteBytes(Path("photos/c.jpg"), WithClaimedSize(MakeJpeg({.width = 16, .height = 16, .solid = kGreen}),
                                                         size.width, size.height));
        left_.list->SetDirectory(Path("photos"));
        ShowEntry(left_.list, 1);
        Zoom(left_.list);
        // Hides the window first, so the check below shows that the failed zoom leaves it hidden.
        ZoomInFm->Close1->Click();
        reports_.clear();

        ShowEntry(left_.list, 2);
        // The preview reads the claimed width, so the zoom is given the oversized picture.
        ASSERT_EQ(left_.list->PictureWidth(), size.width);
        Zoom(left_.list);
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find("too large"), std::string::npos) << reports_[0];
        EXPECT_FALSE(ZoomInFm->Widget(PlatformOnly())->isVisible());
        EXPECT_EQ(ClientSizeOf(ZoomInFm), (Size{40, 30}));
        EXPECT_EQ(PictureSizeOf(ZoomInFm), (Size{40, 30}));
    }
}

TEST_F(ZoomWindow, PrintingWithoutAPrinterIsReportedAndTheWindowStays)
{
    // Skipped when a default printer exists, so that nothing is ever printed.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed; this test must not print on it";
    Photo("photos/a.jpg", 64, 48, kRed);
    Photo("photos/b.jpg", 40, 30, kBlue);
    left_.list->SetDirectory(Path("photos"));
    ShowEntry(left_.list, 1);
    Zoom(left_.list);
    // Triggers the action directly, as the menu item and Ctrl+P do.
    ZoomInFm->Print1->Action(PlatformOnly())->trigger();  // as the menu and Ctrl+P do
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("no printer"), std::string::npos) << reports_[0];
    EXPECT_TRUE(ZoomInFm->Widget(PlatformOnly())->isVisible());
}

// The window belongs to the list that made it: the shared reference must not outlive that list.
TEST_F(ZoomWindow, GoesWithTheListThatMadeItAndTheNextZoomMakesAnother)
{
    Photo("photos/a.jpg", 64, 48, kRed);
    Photo("photos/b.jpg", 40, 30, kBlue);
    left_.list->SetDirectory(Path("photos"));
    right_.list->SetDirectory(Path("photos"));
    ShowEntry(left_.list, 1);
    Zoom(left_.list);
    ASSERT_NE(ZoomInFm, nullptr);

    // Deleting the owning list must also clear the global reference to its window.
    delete left_.list;
    EXPECT_EQ(ZoomInFm, nullptr);

    ShowEntry(right_.list, 1);
    Zoom(right_.list);
    ASSERT_NE(ZoomInFm, nullptr);
    // The next zoom builds a new window, owned by the list that made it.
    EXPECT_EQ(ZoomInFm->Owner(), right_.list);
    EXPECT_TRUE(ZoomInFm->Widget(PlatformOnly())->isVisible());
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}
