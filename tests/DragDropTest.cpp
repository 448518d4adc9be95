/*
 * Tests dragging photos from the left list onto the right. It checks which keys held at mouse-down
 * choose copy or move, and what a drop does to files, to both lists' names and current entries,
 * and to reports_. SetUp makes S the left list and T the right one. Drop sets the source's action
 * directly and calls the target's DragDrop with S as source, under RunReportingErrors so failures
 * end up in reports_. Folder creates a folder of 64x48 photos, and SelectOnly clears every
 * selection in S before selecting the given entries.
 */
#include "tests/support/PaneFixture.h"

// Drops run as the drag facility runs them: on the target, with the source list as Source.
class DragDrop : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        S = left_.list;
        T = right_.list;
    }

    void Folder(const std::string& name, std::initializer_list<const char*> files)
    {
        std::filesystem::create_directories(Path(name));
        // 64 pixels wide, so a test can tell from the preview width that a photo is shown.
        for (const char* file : files)
            Photo(name + "/" + file, 64, 48);
    }

    void Drop(TAction action)
    {
        // Sets what MouseDown would have chosen, so a test picks copy or move without pressing
        // keys.
        S->SetAction(action);
        RunReportingErrors([&] { T->DragDrop(S, 0, 0); });
    }

    void SelectOnly(std::initializer_list<int> indexes)
    {
        // Every entry is deselected first, since AutoShowClick or earlier selections may leave
        // some entries set.
        for (int i = 0; i < S->Items().Count(); ++i)
            S->SetSelected(i, false);
        for (int i : indexes)
            S->SetSelected(i, true);
    }

    using NameList = std::vector<std::string>;
    TDDListBox* S = nullptr;
    TDDListBox* T = nullptr;
};

TEST_F(DragDrop, PressKeysChooseTheAction)
{
    Folder("inbox", {"p1.jpg"});
    S->SetDirectory(Path("inbox"));
    // Shift alone or with Ctrl chooses copy; Alt together with Shift, or no Shift at all, gives
    // move.
    struct Case {
        unsigned keys;
        TAction action;
    } cases[] = {
        {0, taMove},         {ssShift, taCopy},           {ssAlt, taMove},
        {ssShift | ssAlt, taMove}, {ssCtrl, taMove}, {ssCtrl | ssShift, taCopy},
    };
    for (const Case& c : cases) {
        S->SetAction(taNone);
        // ssLeft is added because the left button is down during its own press; y = 10 lies on the
        // first entry.
        S->MouseDown(mbLeft, TShiftState(c.keys | ssLeft), 20, 10);
        EXPECT_EQ(S->Action(), c.action) << c.keys;
    }
    S->SetAction(taNone);
    // Neither a right-button press nor a left press below the only entry sets an action.
    S->MouseDown(mbRight, TShiftState(ssRight | ssShift), 20, 10);  // not the left button
    S->MouseDown(mbLeft, TShiftState(ssLeft | ssShift), 20, 50);   // below the last entry
    EXPECT_EQ(S->Action(), taNone);
}

TEST_F(DragDrop, OneEntryMovedAsInTheWorkedExample)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
    Folder("Keep", {"z.jpg"});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    // Entry 1 is p2.jpg.
    S->SetItemIndex(1);
    std::string p2 = Read(Path("Inbox/p2.jpg"));

    Drop(taMove);
    // The target is sorted, so p2.jpg comes before z.jpg.
    EXPECT_EQ(Names(T), (NameList{"p2.jpg", "z.jpg"}));
    EXPECT_EQ(Names(S), (NameList{"p1.jpg", "p3.jpg"}));
    // The entry before the moved one becomes current, and the preview shows it, as the width of 64
    // below confirms.
    EXPECT_EQ(S->ItemIndex(), 0);
    EXPECT_EQ(Read(Path("Keep/p2.jpg")), p2);
    EXPECT_FALSE(Exists(Path("Inbox/p2.jpg")));
    EXPECT_EQ(S->PictureWidth(), 64);  // the source's preview shows p1.jpg
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DragDrop, SeveralEntriesCopiedReplaceTheSameNamedFileWhichGoesToTheTrash)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"});
    Folder("Keep", {"z.jpg"});
    Write(Path("Keep/p3.jpg"), "the older p3");
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    S->AutoShowClick(nullptr);
    // Entries 1 to 3 are p2.jpg, p3.jpg and p4.jpg.
    SelectOnly({1, 2, 3});

    Drop(taCopy);
    // The replaced p3.jpg is listed once, not added as a second name.
    EXPECT_EQ(Names(T), (NameList{"p2.jpg", "p3.jpg", "p4.jpg", "z.jpg"}));  // p3.jpg once
    EXPECT_EQ(Names(S).size(), 5u);
    // A copy leaves the source's names and its three selected entries as they were.
    EXPECT_EQ(S->SelCount(), 3);
    EXPECT_EQ(Read(Path("Keep/p3.jpg")), Read(Path("Inbox/p3.jpg")));
    // The older Keep/p3.jpg is not lost: it waits in the home trash.
    EXPECT_EQ(Read(HomeTrash() + "/files/p3.jpg"), "the older p3");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DragDrop, SeveralEntriesWithAGapMovedLeaveExactlyTheOthers)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"});
    Folder("Keep", {});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    S->AutoShowClick(nullptr);
    // p2.jpg and p4.jpg are selected, with p3.jpg left unselected between them.
    SelectOnly({1, 3});

    Drop(taMove);
    EXPECT_EQ(Names(S), (NameList{"p1.jpg", "p3.jpg", "p5.jpg"}));
    EXPECT_EQ(S->ItemIndex(), 0);
    EXPECT_EQ(Entries(Path("Keep")), (NameList{"p2.jpg", "p4.jpg"}));
    EXPECT_EQ(Names(T), (NameList{"p2.jpg", "p4.jpg"}));
}

TEST_F(DragDrop, MovingEntryZeroOrTheLastOneLeavesTheRightCurrentEntry)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg"});
    Folder("Keep", {});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    S->SetItemIndex(0);
    Drop(taMove);
    EXPECT_EQ(Names(S), (NameList{"p2.jpg"}));
    // Moving entry 0 makes the next entry, now at index 0, current.
    EXPECT_EQ(S->ItemIndex(), 0);

    // The second drop moves p2.jpg, the last entry, and leaves an empty list with no current
    // entry.
    Drop(taMove);
    EXPECT_EQ(S->Items().Count(), 0);
    EXPECT_EQ(S->ItemIndex(), -1);
    EXPECT_EQ(Names(T), (NameList{"p1.jpg", "p2.jpg"}));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DragDrop, ANameTheTargetShowsOrTheOwnListChangesNoFile)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg"});
    Folder("Keep", {"p1.jpg"});
    std::string kept = Read(Path("Keep/p1.jpg"));
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    S->SetItemIndex(0);
    // Keep already holds a p1.jpg, so the move is refused, and neither list nor any file changes.
    Drop(taMove);
    EXPECT_EQ(Names(S), (NameList{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(Names(T), (NameList{"p1.jpg"}));
    EXPECT_EQ(Read(Path("Keep/p1.jpg")), kept);
    ASSERT_EQ(reports_.size(), 1u);  // the user is told that nothing moved
    // The report names the file and the target folder, which Path gives with a trailing slash.
    EXPECT_EQ(reports_[0], "\"p1.jpg\" was not moved: the folder " + Path("Keep/") + " already has a photo of that name.");
    reports_.clear();

    // Source and target are now the same list.
    T = S;  // onto its own list: nobody expects a change, nothing is said
    S->SetItemIndex(1);
    Drop(taMove);
    EXPECT_EQ(Names(S), (NameList{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(Entries(Path("Inbox")), (NameList{"p1.jpg", "p2.jpg"}));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DragDrop, SeveralOntoTheSameDirectoryChangeNothingAndSayWhy)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Inbox"));
    S->AutoShowClick(nullptr);
    // p1.jpg and p3.jpg are dropped onto the other list, which shows the same folder.
    SelectOnly({0, 2});
    Drop(taMove);
    EXPECT_EQ(Names(S), (NameList{"p1.jpg", "p2.jpg", "p3.jpg"}));
    EXPECT_EQ(Names(T), (NameList{"p1.jpg", "p2.jpg", "p3.jpg"}));
    EXPECT_EQ(Entries(Path("Inbox")), (NameList{"p1.jpg", "p2.jpg", "p3.jpg"}));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("same file"), std::string::npos) << reports_[0];
}

TEST_F(DragDrop, AFailedDropTakesBackTheNamesItGaveTheTarget)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg"});
    Folder("Keep", {"z.jpg"});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    // The list still names p2.jpg although its file is gone.
    std::filesystem::remove(Path("Inbox/p2.jpg"));  // gone since the list was read
    S->SetItemIndex(1);
    Drop(taMove);
    // Any name added to the target for the drop is taken back, so only z.jpg remains.
    EXPECT_EQ(Names(T), (NameList{"z.jpg"}));
    EXPECT_EQ(Names(S), (NameList{"p1.jpg"}));  // nor keeps the source a name whose file is gone
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("p2.jpg"), std::string::npos) << reports_[0];
}

TEST_F(DragDrop, APartlyFailedDropShowsWhatIsOnDisk)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
    Folder("Keep", {});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    S->AutoShowClick(nullptr);
    SelectOnly({0, 1, 2});
    std::filesystem::remove(Path("Inbox/p2.jpg"));
    Drop(taMove);
    // The drop goes through the selection in order and stops at the first failure: p1.jpg moved,
    // p2.jpg was missing and p3.jpg stayed, which is what the source now shows.
    EXPECT_EQ(Names(S), (NameList{"p3.jpg"}));  // p1 went, p2 was gone, p3 was not tried
    EXPECT_EQ(Names(T), (NameList{"p1.jpg"}));
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(DragDrop, ADropOnAListWithoutDirectoryTouchesNoFile)
{
    Folder("Inbox", {"p1.jpg"});
    S->SetDirectory(Path("Inbox"));
    S->SetItemIndex(0);
    // T was never given a folder in this test, so the drop has nowhere to put the file.
    Drop(taMove);
    EXPECT_EQ(Names(S), (NameList{"p1.jpg"}));
    EXPECT_EQ(T->Items().Count(), 0);
    EXPECT_EQ(Entries(Path("Inbox")), (NameList{"p1.jpg"}));
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(DragDrop, AVanishedSourceDirectoryRunsNothing)
{
    Folder("Inbox", {"p1.jpg"});
    Folder("Keep", {});
    S->SetDirectory(Path("Inbox"));
    T->SetDirectory(Path("Keep"));
    S->SetItemIndex(0);
    // The source folder vanishes after the list was read.
    std::filesystem::remove_all(Path("Inbox"));
    Drop(taCopy);
    // The source list is emptied because its folder no longer exists, and the report below names
    // the folder.
    EXPECT_EQ(S->Items().Count(), 0);  // the folder and its names are gone
    EXPECT_EQ(T->Items().Count(), 0);
    ASSERT_FALSE(reports_.empty());
    EXPECT_NE(reports_[0].find("Inbox"), std::string::npos) << reports_[0];
}
