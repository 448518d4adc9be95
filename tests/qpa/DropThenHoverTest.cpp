// Sorting is drop, look at the next photo, drop: after a drop each list follows the pointer again at once.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include "tests/qpa/RealInput.h"

namespace {
const QColor kRed(0xff0000), kGreen(0x00ff00), kBlue(0x0000ff), kYellow(0xffff00), kCyan(0x00ffff);
}

class DropThenHover : public RealInput {
protected:
    void SetUp() override
    {
        RealInput::SetUp();
        Photo("Inbox/p1.jpg", 64, 48, 0xff0000);
        Photo("Inbox/p2.jpg", 64, 48, 0x00ff00);
        Photo("Inbox/p3.jpg", 64, 48, 0x0000ff);
        Photo("Keep/k1.jpg", 64, 48, 0xffff00);
        Photo("Keep/k2.jpg", 64, 48, 0x00ffff);
        left_.list->SetDirectory(Path("Inbox"));
        right_.list->SetDirectory(Path("Keep"));
    }

    // Moves over each row in turn and expects that row alone highlighted and its colour in the preview.
    void ExpectHoverFollows(const Pane& pane, const std::vector<QColor>& colours)
    {
        for (int row = static_cast<int>(colours.size()) - 1; row >= 0; --row) {
            SCOPED_TRACE("row " + std::to_string(row));
            MoveOver(pane.list, row);
            EXPECT_EQ(pane.list->ItemIndex(), row);
            EXPECT_EQ(HighlightedRows(pane.list), (std::vector<int>{row}));
            EXPECT_TRUE(Near(PreviewColour(pane), colours[row])) << PreviewColour(pane).name().toStdString();
        }
    }

    void SwitchAutoShow(const TDDListBox* list)
    {
        WithMenu(list, 0, [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_A); });
    }
};

TEST_F(DropThenHover, OneNameEachWay)
{
    MoveOver(left_.list, 0);
    Drag(left_.list, 0, right_.list, 2);  // p1 goes to Keep and lands in row 2, under the pointer
    ASSERT_EQ(Names(right_.list), (std::vector<std::string>{"k1.jpg", "k2.jpg", "p1.jpg"}));
    // Without moving, the target knows where the pointer is: its entry is current and previewed.
    EXPECT_EQ(right_.list->ItemIndex(), 2);
    EXPECT_TRUE(Near(PreviewColour(right_), kRed)) << PreviewColour(right_).name().toStdString();
    ExpectHoverFollows(right_, {kYellow, kCyan, kRed});
    ExpectHoverFollows(left_, {kGreen, kBlue});

    Drag(right_.list, 0, left_.list, 1);  // k1 back to Inbox
    ASSERT_EQ(Names(left_.list), (std::vector<std::string>{"k1.jpg", "p2.jpg", "p3.jpg"}));
    EXPECT_EQ(left_.list->ItemIndex(), 1);
    ExpectHoverFollows(left_, {kYellow, kGreen, kBlue});
    ExpectHoverFollows(right_, {kCyan, kRed});
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(DropThenHover, ASelectionEachWay)
{
    SwitchAutoShow(left_.list);
    ClickRow(left_.list, 0);
    ClickRow(left_.list, 2, Qt::ControlModifier);
    Drag(left_.list, 2, right_.list, 1);  // moves p1 and p3
    ASSERT_EQ(Names(right_.list), (std::vector<std::string>{"k1.jpg", "k2.jpg", "p1.jpg", "p3.jpg"}));
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"p2.jpg"}));
    EXPECT_EQ(right_.list->ItemIndex(), 1);
    ExpectHoverFollows(right_, {kYellow, kCyan, kRed, kBlue});

    SwitchAutoShow(left_.list);
    SwitchAutoShow(right_.list);
    ClickRow(right_.list, 0);
    ClickRow(right_.list, 1, Qt::ShiftModifier);
    Drag(right_.list, 1, left_.list, 0, Qt::ShiftModifier);  // copies k1 and k2: Shift at the range's end keeps it
    ASSERT_EQ(Names(left_.list), (std::vector<std::string>{"k1.jpg", "k2.jpg", "p2.jpg"}));
    EXPECT_EQ(Names(right_.list), (std::vector<std::string>{"k1.jpg", "k2.jpg", "p1.jpg", "p3.jpg"}));
    EXPECT_EQ(HighlightedRows(right_.list), (std::vector<int>{0, 1})) << "a copy keeps the selection";
    EXPECT_EQ(left_.list->ItemIndex(), 0);
    ExpectHoverFollows(left_, {kYellow, kCyan, kGreen});
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}
