// A drop that takes long: while it runs the window paints, shows the busy cursor and takes no input;
// afterwards everything is as after the same drop done at once.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractScrollArea>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "platform/FileOperationDelay.h"
#include "tests/support/PaneFixture.h"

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

    static QWidget* Viewport(TDDListBox* list) { return static_cast<QAbstractScrollArea*>(list->Widget())->viewport(); }
    QWindow* Window() { return form_->Widget()->windowHandle(); }
    QPoint Entry(TDDListBox* list, int index) { return Viewport(list)->mapTo(form_->Widget(), QPoint(20, index * 20 + 10)); }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mouseMove(Window(), from);
        QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(Window(), from + (to - from) * step / 8);
        QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, to);
    }

    // Everything a user could do to the lists while the drop runs: hover, click, double-click and
    // right-click on both lists, a key that moves the current entry.
    void InterfereWhileBusy()
    {
        QTimer::singleShot(300, [this] {
            busyCursor_ = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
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
        QImage preview = left_.image->Widget()->grab().toImage();
        return {Entries(Path("Inbox")), Entries(Path("Keep")), Names(left_.list), Names(right_.list),
                left_.list->ItemIndex(), right_.list->ItemIndex(),
                preview.pixel(preview.width() / 2, preview.height() / 2) & 0xffffff};
    }

    bool busyCursor_ = false;
    bool repainted_ = false;
    bool menuOpened_ = false;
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
    if (slow)
        InterfereWhileBusy();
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
    }
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 1)
        << "a window opened: the zoom window, or a menu";
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndSlowly, LongDrop,
                         ::testing::Values(std::chrono::milliseconds(0), std::chrono::milliseconds(1000)),
                         [](const auto& info) { return info.param.count() ? "Slowly" : "AtOnce"; });
