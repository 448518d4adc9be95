// Drags of a multiple selection, drops that change nothing, and lists that show the folders as they are
// after the program's own changes, driven by the mouse through the window.
#include "tests/qpa/WindowInput.h"

class SelectionDrop : public WindowInput {
protected:
    void SetUp() override
    {
        WindowInput::SetUp();
        std::filesystem::create_directories(Path("Keep"));
        NumberedPhotos("Inbox", 6);
        left_.list->SetDirectory(Path("Inbox"));
        right_.list->SetDirectory(Path("Keep"));
    }

    // Whether the painted row of entry index shows the highlight, as the user sees it.
    bool Highlighted(TDDListBox* list, int index)
    {
        QImage shot = Viewport(list)->grab().toImage();
        return shot.pixel(150, index * 20 + 10) == Viewport(list)->palette().color(QPalette::Highlight).rgb();
    }

    std::vector<std::string> HighlightedNames(TDDListBox* list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->Items().Count(); ++i)
            if (Highlighted(list, i))
                names.push_back(list->Items()[i]);
        return names;
    }
};

// With Auto Show off, a press on a selected entry drags the selection as it is, whatever keys are held;
// the keys at the press say copy or move.
TEST_F(SelectionDrop, APressOnASelectedEntryDragsTheSelectionAsItIs)
{
    struct Case {
        const char* what;
        std::vector<int> picked;  // clicked, then Ctrl-clicked (entry numbers, 1-based)
        int from;
        Qt::KeyboardModifiers keys;
        bool copies;
    };
    const Case cases[] = {
        {"Shift+Alt from the first of a gap", {2, 4}, 2, Qt::ShiftModifier | Qt::AltModifier, false},
        {"Shift from the first of a gap", {4, 6}, 4, Qt::ShiftModifier, true},
        {"Shift from the last of a gap", {2, 5}, 5, Qt::ShiftModifier, true},
        {"Ctrl from a selected entry", {3, 5}, 5, Qt::ControlModifier, false},
        {"no key", {1, 6}, 6, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        Menu(left_.list, 0, Qt::Key_A);  // Auto Show off: multiple selection
        ASSERT_TRUE(left_.list->MultiSelect()) << c.what;
        ClickOn(left_.list, c.picked[0] - 1);
        ClickOn(left_.list, c.picked[1] - 1, Qt::ControlModifier);
        std::vector<std::string> picked = {P(c.picked[0]), P(c.picked[1])};
        ASSERT_EQ(HighlightedNames(left_.list), picked) << c.what;

        Drag(left_.list, c.from - 1, right_.list, c.keys);

        EXPECT_EQ(Entries(Path("Keep")), picked) << c.what;
        EXPECT_EQ(Names(right_.list), picked) << c.what;
        std::vector<std::string> inbox;
        for (int n = 1; n <= 6; ++n)
            if (c.copies || (n != c.picked[0] && n != c.picked[1]))
                inbox.push_back(P(n));
        EXPECT_EQ(Entries(Path("Inbox")), inbox) << c.what;
        EXPECT_EQ(Names(left_.list), inbox) << c.what;
        if (c.copies)
            EXPECT_EQ(HighlightedNames(left_.list), picked) << c.what << ": a copy keeps the selection";
        EXPECT_TRUE(reports_.empty()) << c.what << ": " << reports_.front();
        TearDown();
        SetUp();
    }
}

// A press on a selected entry that ends without a drag is a click: its Shift or Ctrl change happens then.
TEST_F(SelectionDrop, APressOnASelectedEntryThatEndsAsAClickChangesTheSelectionThen)
{
    struct Case {
        const char* what;
        int clicked;
        Qt::KeyboardModifiers keys;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"Shift: from the anchor", 2, Qt::ShiftModifier, {P(2), P(3), P(4), P(5)}},  // the anchor: P05, Ctrl-clicked last
        {"Ctrl: out of the selection", 2, Qt::ControlModifier, {P(5)}},
        {"no key: that one alone", 2, Qt::NoModifier, {P(2)}},
    };
    for (const Case& c : cases) {
        Menu(left_.list, 0, Qt::Key_A);
        ClickOn(left_.list, 1);
        ClickOn(left_.list, 4, Qt::ControlModifier);
        ASSERT_EQ(HighlightedNames(left_.list), (std::vector<std::string>{P(2), P(5)})) << c.what;
        // The press alone changes nothing yet.
        MoveOver(left_.list, c.clicked - 1);
        QTest::mousePress(Window(), Qt::LeftButton, c.keys, Row(left_.list, c.clicked - 1));
        EXPECT_EQ(HighlightedNames(left_.list), (std::vector<std::string>{P(2), P(5)})) << c.what;
        QTest::mouseRelease(Window(), Qt::LeftButton, c.keys, Row(left_.list, c.clicked - 1));
        EXPECT_EQ(HighlightedNames(left_.list), c.after) << c.what;
        EXPECT_EQ(Entries(Path("Keep")), std::vector<std::string>{}) << c.what;
        TearDown();
        SetUp();
    }
}

// A name the target's folder already has: nothing changes, and one message says which photo stayed
// where and why.
TEST_F(SelectionDrop, ADropThatChangesNothingSaysSo)
{
    Photo("Keep/" + P(3), 32, 32, 0x808080);
    right_.list->SetDirectory(Path("Keep"));
    const std::string kept = Read(Path("Keep/" + P(3)));
    struct Case {
        Qt::KeyboardModifiers keys;
        const char* verb;
    };
    for (const Case& c : {Case{Qt::NoModifier, "moved"}, Case{Qt::ShiftModifier, "copied"}}) {
        reports_.clear();
        Drag(left_.list, 2, right_.list, c.keys);
        ASSERT_EQ(reports_.size(), 1u) << c.verb;
        EXPECT_EQ(reports_[0], "\"" + P(3) + "\" was not " + c.verb + ": the folder " + Path("Keep/") +
                                   " already has a photo of that name.");
        EXPECT_EQ(Read(Path("Keep/" + P(3))), kept);
        EXPECT_TRUE(Exists(Path("Inbox/" + P(3))));
        EXPECT_EQ(Names(right_.list), std::vector<std::string>{P(3)});
        EXPECT_EQ(Names(left_.list).size(), 6u);
    }
    reports_.clear();
    Drag(left_.list, 2, left_.list, Qt::NoModifier);  // back onto its own list: nothing to tell
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_EQ(Entries(Path("Inbox")).size(), 6u);
}

// Both panes on one folder, or one on the other's destination: after a drop or a delete each list
// shows what is on disk, with the preview on the current entry.
TEST_F(SelectionDrop, AfterADropOrADeleteEveryListShowsItsFolderAsItIs)
{
    // The right pane on the same folder: a drop from left to right changes nothing, a delete there shows
    // in the left pane at once.
    right_.list->SetDirectory(Path("Inbox"));
    MoveOver(right_.list, 1);  // P02 current in the right pane
    Menu(right_.list, 1, Qt::Key_D);
    EXPECT_FALSE(Exists(Path("Inbox/" + P(2))));
    for (TDDListBox* list : {left_.list, right_.list})
        EXPECT_EQ(Names(list), Entries(Path("Inbox"))) << list->Name();
    EXPECT_TRUE(Near(PreviewColour(right_), kColours[0]));  // P01, before the deleted one

    // A move into Keep while a third list of the window shows Keep: it shows the photo arrived.
    right_.list->SetDirectory(Path("Keep"));
    auto* third = new TDDListBox(form_.get());
    third->SetName("Third");
    third->SetParent(right_.panel);
    third->SetBounds(8, 8, 184, 80);
    third->SetDirectory(Path("Keep"));
    Drag(left_.list, 2, right_.list, Qt::NoModifier);  // P04 (P02 is gone)
    EXPECT_EQ(Entries(Path("Keep")), std::vector<std::string>{P(4)});
    EXPECT_EQ(Names(third), std::vector<std::string>{P(4)});
    EXPECT_EQ(Names(left_.list), Entries(Path("Inbox")));
    EXPECT_EQ(left_.list->Items()[left_.list->ItemIndex()], P(3));
    EXPECT_TRUE(Near(PreviewColour(left_), kColours[2]));  // the preview on the current entry, P03
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}
