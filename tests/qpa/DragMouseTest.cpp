// Real mouse input routed through the window, as a user drags.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractScrollArea>
#include <QTest>

#include "platform/detail/PlatformOnly.h"
#include "tests/support/PaneFixture.h"

// Each test starts with two photos in Inbox, shown in the left list, and an empty Keep, shown in
// the right list.
class DragMouse : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        std::filesystem::create_directories(Path("Keep"));
        Photo("Inbox/p1.jpg", 64, 48);
        Photo("Inbox/p2.jpg", 64, 48);
        left_.list->SetDirectory(Path("Inbox"));
        right_.list->SetDirectory(Path("Keep"));
    }

    // Entry positions are relative to a list's viewport; InWindow maps them into the form widget's
    // coordinates, which QTest then sends to the form's window.
    static QWidget* Viewport(TDDListBox* list) { return static_cast<QAbstractScrollArea*>(list->Widget(PlatformOnly()))->viewport(); }
    QWindow* Window() { return form_->Widget(PlatformOnly())->windowHandle(); }
    QPoint InWindow(TDDListBox* list, QPoint p) { return Viewport(list)->mapTo(form_->Widget(PlatformOnly()), p); }

    // Press on an entry of the left list, move in steps to the right list and release there.
    void DragEntry(int index, Qt::KeyboardModifiers keys, bool release = true)
    {
        // This assumes rows 20 pixels high: index 0 → y 10, index 1 → y 30, the middle of each
        // row.
        QPoint from = InWindow(left_.list, {20, index * 20 + 10});
        QPoint to = InWindow(right_.list, {20, 50});
        QTest::mouseMove(Window(), from);
        QTest::mousePress(Window(), Qt::LeftButton, keys, from);
        // Eight moves with the button held, step 8 landing exactly on the target, instead of one
        // jump.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(Window(), from + (to - from) * step / 8);
        // Without a release the button stays down mid-drag, so a test can act before letting go.
        if (release)
            QTest::mouseRelease(Window(), Qt::LeftButton, keys, to);
    }
};

TEST_F(DragMouse, ADragMovesAndAShiftDragCopies)
{
    DragEntry(0, Qt::NoModifier);
    EXPECT_EQ(Entries(Path("Keep")), (std::vector<std::string>{"p1.jpg"}));
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"p2.jpg"}));

    // After the first move p2 is the only entry left, so it is again at index 0.
    DragEntry(0, Qt::ShiftModifier);
    EXPECT_EQ(Entries(Path("Keep")), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(Entries(Path("Inbox")), (std::vector<std::string>{"p2.jpg"}));
    EXPECT_EQ(Names(right_.list), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
    // gtest builds the streamed message only when the check fails, so front() is never called on
    // an empty reports_.
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(DragMouse, AClickIsNoDragAndEscCancels)
{
    QPoint at = InWindow(left_.list, {20, 10});
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Entries(Path("Inbox")).size(), 2u);

    DragEntry(0, Qt::NoModifier, false);
    // Esc while the button is still down; the release over the right list afterwards must copy or
    // move nothing.
    QTest::keyClick(form_->Widget(PlatformOnly()), Qt::Key_Escape);
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, InWindow(right_.list, {20, 50}));
    EXPECT_EQ(Entries(Path("Inbox")).size(), 2u);
    EXPECT_TRUE(Entries(Path("Keep")).empty());
}

TEST_F(DragMouse, ReleasingOutsideAListDoesNothing)
{
    QPoint from = InWindow(left_.list, {20, 10});
    // Window coordinates as they stand, not mapped through either list.
    QPoint outside(100, 300);  // over the instructions' place
    QTest::mouseMove(Window(), from);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(Window(), from + (outside - from) * step / 8);
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_EQ(Entries(Path("Inbox")).size(), 2u);
}
