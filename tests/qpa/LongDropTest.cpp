// A drop that takes long: while it runs the window paints, shows the busy cursor and takes no input;
// afterwards everything is as after the same drop done at once.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractScrollArea>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "platform/detail/PlatformOnly.h"
#include "platform/shell/FileOperationDelay.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"
#include "windows/ZoomInFm.h"

namespace {

// What a user sees and what is on disk after the drop.
struct Scene {
    std::vector<std::string> inbox, keep;          // files
    std::vector<std::string> leftNames, rightNames;  // entries
    int leftIndex, rightIndex;
    QRgb leftPreview;
    bool operator==(const Scene&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Scene& s)
{
    auto names = [&](const std::vector<std::string>& v) {
        for (const auto& n : v)
            out << n << ' ';
        out << "| ";
    };
    names(s.inbox), names(s.keep), names(s.leftNames), names(s.rightNames);
    return out << s.leftIndex << ' ' << s.rightIndex << " #" << std::hex << s.leftPreview << std::dec;
}

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

class LongDrop : public PaneFixture, public ::testing::WithParamInterface<std::chrono::milliseconds> {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        std::filesystem::create_directories(Path("Keep"));
        Photo("Inbox/p1.jpg", 64, 48, 0xff0000);
        Photo("Inbox/p2.jpg", 64, 48, 0x00ff00);
        Photo("Inbox/p3.jpg", 64, 48, 0x0000ff);
        left_.list->SetDirectory(Path("Inbox"));
        right_.list->SetDirectory(Path("Keep"));
        SetFileOperationDelay(GetParam());
    }

    void TearDown() override
    {
        SetFileOperationDelay(std::chrono::milliseconds(0));
        PaneFixture::TearDown();
    }

    static QWidget* Viewport(TDDListBox* list) { return static_cast<QAbstractScrollArea*>(list->Widget(PlatformOnly()))->viewport(); }
    QWindow* Window() { return form_->Widget(PlatformOnly())->windowHandle(); }
    QPoint Entry(TDDListBox* list, int index) { return Viewport(list)->mapTo(form_->Widget(PlatformOnly()), QPoint(20, index * 20 + 10)); }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mouseMove(Window(), from);
        QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(Window(), from + (to - from) * step / 8);
        QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, to);
    }

    // The zoom window, open beside the main window with p2 and active, as after a double-click.
    QWidget* OpenZoomWindow()
    {
        QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, Entry(left_.list, 1));
        QWidget* zoom = ZoomInFm ? ZoomInFm->Widget(PlatformOnly()) : nullptr;
        if (!zoom || !zoom->isVisible())
            return nullptr;
        zoom->move(form_->Widget(PlatformOnly())->frameGeometry().right() + 20, 0);
        zoom->activateWindow();
        return QTest::qWaitForWindowActive(zoom) ? zoom : nullptr;
    }

    // Everything a user could do while the drop runs: on the zoom window its Close shortcut and a drag
    // that would move it; on both lists hover, click, double-click and right-click; a key that moves
    // the current entry.
    void InterfereWhileBusy(QWidget* zoom)
    {
        QTimer::singleShot(300, [this, zoom] {
            busyCursor_ = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            zoom->activateWindow();  // the drag made the main window active
            zoomActive_ = QTest::qWaitForWindowActive(zoom);
            QTest::keyClick(zoom->windowHandle(), Qt::Key_C, Qt::ControlModifier);
            QTest::mousePress(zoom->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            QTest::mouseMove(zoom->windowHandle(), QPoint(40, 40));
            QTest::mouseRelease(zoom->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
            paintsBefore_ = paints_.count;
            Viewport(left_.list)->update();
            for (TDDListBox* list : {left_.list, right_.list}) {
                QTest::mouseMove(Window(), Entry(list, 2));
                QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, Entry(list, 2));
                QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, Entry(list, 1));
                QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, Entry(list, 1));
            }
            QTest::keyClick(Window(), Qt::Key_Down);
            QTest::keyClick(Window(), Qt::Key_End);
        });
        QTimer::singleShot(600, [this] { repainted_ = paints_.count > paintsBefore_; });
        // A menu or dialog opened by that input would block the test: close it, and say so.
        closer_.callOnTimeout([this] {
            if (QWidget* popup = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                   : QApplication::activeModalWidget()) {
                menuOpened_ = true;
                popup->close();
            }
        });
        closer_.start(100);
    }

    Scene SceneNow()
    {
        UntilPicturesArrive();
        QImage preview = left_.image->Widget(PlatformOnly())->grab().toImage();
        return {Entries(Path("Inbox")), Entries(Path("Keep")), Names(left_.list), Names(right_.list),
                left_.list->ItemIndex(), right_.list->ItemIndex(),
                preview.pixel(preview.width() / 2, preview.height() / 2) & 0xffffff};
    }

    bool busyCursor_ = false;
    bool repainted_ = false;
    bool menuOpened_ = false;
    bool zoomActive_ = false;
    PaintCounter paints_;
    QTimer closer_;
    int paintsBefore_ = 0;
};

// The drop done at once, as everyone sees it: p1 moved, the left list at p2.
const Scene kAfterMovingP1{{"p2.jpg", "p3.jpg"}, {"p1.jpg"}, {"p2.jpg", "p3.jpg"}, {"p1.jpg"}, 0, -1, 0x00ff00};

TEST_P(LongDrop, TakesNoInputAndEndsAsADropDoneAtOnce)
{
    const bool slow = GetParam().count() > 0;
    Viewport(left_.list)->installEventFilter(&paints_);
    QWidget* zoom = OpenZoomWindow();
    ASSERT_NE(zoom, nullptr);
    const QPoint zoomAt = zoom->pos();
    if (slow)
        InterfereWhileBusy(zoom);
    Drag(Entry(left_.list, 0), Entry(right_.list, 2));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::qWait(100);  // input held back would arrive now
    Scene after = SceneNow();
    auto near = [](QRgb a, QRgb b) {  // JPEG colours are near, not exact
        return std::abs(qRed(a) - qRed(b)) <= 16 && std::abs(qGreen(a) - qGreen(b)) <= 16 && std::abs(qBlue(a) - qBlue(b)) <= 16;
    };
    EXPECT_TRUE(near(after.leftPreview, kAfterMovingP1.leftPreview)) << std::hex << after.leftPreview;
    after.leftPreview = kAfterMovingP1.leftPreview;
    EXPECT_EQ(after, kAfterMovingP1);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    if (slow) {
        EXPECT_TRUE(busyCursor_);
        EXPECT_TRUE(repainted_);
        EXPECT_FALSE(menuOpened_);
        EXPECT_TRUE(zoomActive_) << "the zoom window's shortcut was not tried";
    }
    EXPECT_TRUE(zoom->isVisible()) << "the zoom window was closed";
    EXPECT_EQ(zoom->pos(), zoomAt) << "the zoom window was moved";
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 2)
        << "a menu or another window opened";
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndSlowly, LongDrop,
                         ::testing::Values(std::chrono::milliseconds(0), std::chrono::milliseconds(1000)),
                         [](const auto& info) { return info.param.count() ? "Slowly" : "AtOnce"; });
