// The two switches of the popup menu chosen as a user does, by mouse and by access key: the check mark
// the menu shows afterwards is the mode the list is in.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include "tests/qpa/RealInput.h"

class MenuSwitches : public RealInput {
protected:
    void SetUp() override
    {
        RealInput::SetUp();
        Photo("photos/b10.jpg", 64, 48, 0xff0000);
        Photo("photos/b2.jpg", 64, 48, 0x00ff00);
        Photo("photos/a.jpg", 64, 48, 0x0000ff);
        left_.list->SetDirectory(Path("photos"));
        right_.list->SetDirectory(Path("photos"));
    }

    // Chooses the item at position in the left list's menu, by mouse or by its access key.
    void Choose(int position, bool byMouse)
    {
        WithMenu(left_.list, 0, [position, byMouse](QMenu* menu) {
            if (byMouse)
                ClickItem(menu, position);
            else
                QTest::keyClick(menu, position == 1 ? Qt::Key_A : Qt::Key_S);
        });
    }
};

TEST_F(MenuSwitches, AutoShowMarkIsTheModeAfterEachChoice)
{
    for (bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "by mouse" : "by access key");
        Choose(1, byMouse);
        EXPECT_EQ(MarksShown(left_.list), (Marks{false, true}));
        EXPECT_FALSE(left_.list->ShowJPG());
        EXPECT_TRUE(left_.list->MultiSelect());
        // Several names can be selected, and hovering previews nothing.
        ClickRow(left_.list, 0);
        ClickRow(left_.list, 2, Qt::ControlModifier);
        EXPECT_EQ(HighlightedRows(left_.list), (std::vector<int>{0, 2}));
        QColor shown = PreviewColour(left_);
        MoveOver(left_.list, 1);
        EXPECT_EQ(PreviewColour(left_), shown);

        Choose(1, byMouse);
        EXPECT_EQ(MarksShown(left_.list), (Marks{true, true}));
        EXPECT_TRUE(left_.list->ShowJPG());
        EXPECT_FALSE(left_.list->MultiSelect());
        MoveOver(left_.list, 2);
        MoveOver(left_.list, 1);
        EXPECT_EQ(HighlightedRows(left_.list), (std::vector<int>{1}));
        EXPECT_TRUE(Near(PreviewColour(left_), QColor(0x00ff00))) << PreviewColour(left_).name().toStdString();
        EXPECT_EQ(MarksShown(right_.list), (Marks{true, true})) << "the other pane's menu changed";
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(MenuSwitches, SortedMarkIsTheOrderAfterEachChoice)
{
    const std::vector<std::string> sorted{"a.jpg", "b2.jpg", "b10.jpg"};
    for (bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "by mouse" : "by access key");
        Choose(3, byMouse);
        EXPECT_EQ(MarksShown(left_.list), (Marks{true, false}));
        EXPECT_FALSE(left_.list->Sorted());
        EXPECT_NE(Names(left_.list), sorted) << "the folder's own order happens to be sorted: rename the fixtures";

        Choose(3, byMouse);
        EXPECT_EQ(MarksShown(left_.list), (Marks{true, true}));
        EXPECT_EQ(Names(left_.list), sorted);
    }
    EXPECT_EQ(Names(right_.list), sorted);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// A mode set before the menu is first opened (by the window's layout) shows as it is.
TEST_F(MenuSwitches, MarksShowModesSetByTheLayout)
{
    left_.list->SetShowJPG(false);
    left_.list->SetSorted(false);
    EXPECT_EQ(MarksShown(left_.list), (Marks{false, false}));
    Choose(1, false);
    EXPECT_EQ(MarksShown(left_.list), (Marks{true, false}));
    EXPECT_TRUE(left_.list->ShowJPG());
    EXPECT_FALSE(left_.list->MultiSelect());
}

// Back in single selection, the one highlighted entry is the one in the preview.
TEST_F(MenuSwitches, AutoShowOnShowsTheEntryItHighlights)
{
    Choose(1, false);
    ClickRow(left_.list, 0);  // shows a.jpg, blue
    MoveOver(left_.list, 1);
    WithMenu(left_.list, 2, [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_A); });
    EXPECT_EQ(HighlightedRows(left_.list), (std::vector<int>{2}));
    EXPECT_TRUE(Near(PreviewColour(left_), QColor(0xff0000))) << PreviewColour(left_).name().toStdString();
}
