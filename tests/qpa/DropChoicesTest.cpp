// What a drag with the mouse takes and where it leaves the source list: the keys held at the press,
// a single selection in multi-selection mode, a selection dropped back where it came from.
#include "tests/qpa/WindowInput.h"

class DropChoices : public WindowInput {
protected:
    void SetUp() override
    {
        WindowInput::SetUp();
        std::filesystem::create_directories(Path("Keep"));
        NumberedPhotos("Inbox", 5);
        left_.list->SetDirectory(Path("Inbox"));
        right_.list->SetDirectory(Path("Keep"));
    }

    std::vector<std::string> InboxWithout(int n)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= 5; ++i)
            if (i != n)
                names.push_back(P(i));
        return names;
    }
};

// Shift alone copies; no key, Alt, Shift+Alt and Ctrl move. A copy leaves the source list where it was:
// the same current entry, highlighted, and its picture in the preview.
TEST_F(DropChoices, TheKeysAtThePressSayCopyOrMove)
{
    struct Case {
        const char* what;
        Qt::KeyboardModifiers keys;
        bool copies;
    };
    const Case cases[] = {
        {"no key", Qt::NoModifier, false},
        {"Shift", Qt::ShiftModifier, true},
        {"Alt", Qt::AltModifier, false},
        {"Shift+Alt", Qt::ShiftModifier | Qt::AltModifier, false},
        {"Ctrl", Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        MoveOver(left_.list, 2);  // P03
        ASSERT_TRUE(Near(PreviewColour(left_), kColours[2])) << c.what;
        const std::string photo = Read(Path("Inbox/" + P(3)));
        Drag(left_.list, 2, right_.list, c.keys);

        EXPECT_EQ(Entries(Path("Keep")), std::vector<std::string>{P(3)}) << c.what;
        EXPECT_EQ(Names(right_.list), std::vector<std::string>{P(3)}) << c.what;
        const std::vector<std::string> inbox = c.copies ? Entries(Path("Inbox")) : InboxWithout(3);
        EXPECT_EQ(Entries(Path("Inbox")), inbox) << c.what;
        EXPECT_EQ(Names(left_.list), inbox) << c.what;
        EXPECT_EQ(Read(Path("Keep/" + P(3))), photo) << c.what;
        if (c.copies) {
            EXPECT_EQ(Entries(Path("Inbox")).size(), 5u) << c.what;
            EXPECT_EQ(left_.list->ItemIndex(), 2) << c.what;
            EXPECT_TRUE(Near(PreviewColour(left_), kColours[2])) << c.what << ": the preview left P03";
        } else {
            EXPECT_EQ(left_.list->Items()[left_.list->ItemIndex()], P(2)) << c.what;
            EXPECT_TRUE(Near(PreviewColour(left_), kColours[1])) << c.what << ": the preview is not on P02";
        }
        EXPECT_TRUE(reports_.empty()) << c.what << ": " << reports_.front();
        TearDown();
        SetUp();
    }
}

// Auto Show off with one name selected: the drag takes the highlighted name, even when the caret was
// left on another entry by a Ctrl-click that took that entry out of the selection.
TEST_F(DropChoices, OneSelectedNameIsTheOneDragged)
{
    Menu(left_.list, 0, Qt::Key_A);
    ASSERT_TRUE(left_.list->MultiSelect());
    struct Case {
        const char* what;
        std::function<void()> select;
        int dragged;  // entry number, 1-based
    };
    const Case cases[] = {
        {"clicked", [&] { ClickOn(left_.list, 1); }, 2},
        {"caret elsewhere",
         [&] {
             ClickOn(left_.list, 1);
             ClickOn(left_.list, 3, Qt::ControlModifier);
             ClickOn(left_.list, 3, Qt::ControlModifier);  // P04 out again, the caret stays on it
         },
         2},
    };
    for (const Case& c : cases) {
        c.select();
        ASSERT_EQ(SelectedNames(left_.list), std::vector<std::string>{P(c.dragged)}) << c.what;
        Drag(left_.list, c.dragged - 1, right_.list, Qt::NoModifier);
        EXPECT_EQ(Entries(Path("Keep")), std::vector<std::string>{P(c.dragged)}) << c.what;
        EXPECT_EQ(Entries(Path("Inbox")), InboxWithout(c.dragged)) << c.what;
        EXPECT_EQ(Names(left_.list), InboxWithout(c.dragged)) << c.what;
        EXPECT_TRUE(reports_.empty()) << c.what << ": " << reports_.front();
        TearDown();
        SetUp();
        Menu(left_.list, 0, Qt::Key_A);
    }
}

// A selection dropped back onto its own list changes no file: the shell refuses each name as the same
// file, says so once, and the list keeps its names and its selection.
TEST_F(DropChoices, ASelectionDroppedOnItsOwnListChangesNothing)
{
    Menu(left_.list, 0, Qt::Key_A);
    ClickOn(left_.list, 0);
    ClickOn(left_.list, 2, Qt::ControlModifier);
    const std::vector<std::string> picked = {P(1), P(3)};
    ASSERT_EQ(SelectedNames(left_.list), picked);
    const std::string first = Read(Path("Inbox/" + P(1)));

    for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        reports_.clear();
        Drag(left_.list, 0, left_.list, keys);
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find("same file"), std::string::npos) << reports_[0];
        EXPECT_EQ(Entries(Path("Inbox")), InboxWithout(0));
        EXPECT_EQ(Names(left_.list), InboxWithout(0));
        EXPECT_EQ(Read(Path("Inbox/" + P(1))), first);
        EXPECT_EQ(SelectedNames(left_.list), picked);
        EXPECT_TRUE(Entries(Path("Keep")).empty());
    }
}
