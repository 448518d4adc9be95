/*
 * Tests the list's Delete command on seven generated photos. It checks which files go and in what
 * order they are handed on, that they land in the home trash, and where the current entry and the
 * preview end up. It also checks what the other pane shows and that nothing is deleted when the
 * list names no file. Prepare wipes the photos and data folders, writes p0.jpg to p6.jpg with
 * widths 40 to 46, returns both lists to single selection, reloads them and clears reports_. SetUp
 * calls it once, and the table-driven tests call it again for every row, so no row sees another
 * row's deletions.
 */
#include <QApplication>
#include <unistd.h>

#include "tests/support/PaneFixture.h"

namespace {
// Names in the order given: {5, 1, 4} gives p5.jpg, p1.jpg, p4.jpg.
std::vector<std::string> Photos(std::initializer_list<int> numbers)
{
    std::vector<std::string> names;
    for (int n : numbers)
        names.push_back("p" + std::to_string(n) + ".jpg");
    return names;
}

std::string CurrentDirectory()
{
    char buffer[4096];
    // Yields an empty string when getcwd fails, such as for a path that does not fit the 4096-byte
    // buffer.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}
}  // namespace

// Seven photos p0.jpg to p6.jpg in both lists, each a picture of its own colour and width.
class DeleteCommand : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        Prepare();
    }

    void Prepare()
    {
        for (const char* folder : {"photos", "data"})
            std::filesystem::remove_all(Path(folder));
        for (int n = 0; n < 7; ++n)
            Photo("photos/p" + std::to_string(n) + ".jpg", 40 + n, 30, 0x101010u * (n + 1));
        for (TDDListBox* list : {left_.list, right_.list}) {
            // AutoShowClick switches the mode back and forth, so it is called only when multiple
            // selection is on; an unconditional call would turn multiple selection on for a list
            // already in single selection.
            if (list->MultiSelect())
                list->AutoShowClick(nullptr);
            list->LoadDirectory(Path("photos"));
        }
        // Reports from preparing are dropped, so each check sees only the command's own reports.
        reports_.clear();
    }

    void Delete(TDDListBox* list)
    {
        RunReportingErrors([list] { list->DeleteClick(nullptr); });
    }

    std::vector<std::string> Trashed() { return Entries(HomeTrash() + "/files"); }
};

TEST_F(DeleteCommand, DeletesTheCurrentEntryOrTheSelectionAsTheExamplesShow)
{
    struct Example {
        const char* what;
        bool multiSelect;
        int current;
        std::vector<int> selected;
        std::vector<std::string> deleted;  // in the order handed to the shell
        std::vector<std::string> left;
        const char* currentAfter;
    };
    // Current 3 leaves p2.jpg current and current 0 leaves p1.jpg: the current entry becomes the
    // one before the first deleted entry, or the new first entry. Row "selected 1 4 5" selects 5,
    // 1, 4 yet expects p1, p4, p5, so files are handed on in list order. With one entry selected,
    // or none, the current entry goes instead of the selection.
    const Example examples[] = {
        {"current 3", false, 3, {}, Photos({3}), Photos({0, 1, 2, 4, 5, 6}), "p2.jpg"},
        {"current 0", false, 0, {}, Photos({0}), Photos({1, 2, 3, 4, 5, 6}), "p1.jpg"},
        {"selected 2 3 4", true, 6, {2, 3, 4}, Photos({2, 3, 4}), Photos({0, 1, 5, 6}), "p1.jpg"},
        {"selected 1 4 5", true, 6, {5, 1, 4}, Photos({1, 4, 5}), Photos({0, 2, 3, 6}), "p0.jpg"},
        {"one selected: the current entry goes", true, 2, {5}, Photos({2}), Photos({0, 1, 3, 4, 5, 6}), "p1.jpg"},
        {"none selected: the current entry goes", true, 4, {}, Photos({4}), Photos({0, 1, 2, 3, 5, 6}), "p3.jpg"},
    };
    for (const Example& e : examples) {
        // Every row starts from the seven photos in single selection.
        Prepare();
        if (e.multiSelect)
            left_.list->AutoShowClick(nullptr);
        for (int i : e.selected)
            left_.list->SetSelected(i, true);
        left_.list->SetItemIndex(e.current);

        Delete(left_.list);

        EXPECT_TRUE(reports_.empty()) << e.what << ": " << reports_.front();
        std::vector<std::string> handed;
        for (const FileOperationOutcome& outcome : LastFileOperationOutcomes())
            handed.push_back(std::filesystem::path(outcome.source).filename());
        EXPECT_EQ(handed, e.deleted) << e.what;
        EXPECT_EQ(Names(left_.list), e.left) << e.what;
        std::vector<std::string> onDisk = e.left;
        // Folder and trash contents are compared as sorted copies, so these checks do not depend
        // on the list's or the shell's order.
        std::sort(onDisk.begin(), onDisk.end());
        EXPECT_EQ(Entries(Path("photos")), onDisk) << e.what;
        std::vector<std::string> trashed = e.deleted;
        std::sort(trashed.begin(), trashed.end());
        EXPECT_EQ(Trashed(), trashed) << e.what << ": deleted photos wait in the trash";

        const int current = left_.list->Items().IndexOf(e.currentAfter);
        EXPECT_EQ(left_.list->ItemIndex(), current) << e.what;
        // LastIndex follows the new current entry, so the preview has moved with it.
        EXPECT_EQ(left_.list->LastIndex(), current) << e.what << ": the preview shows the new current entry";
        // The digit in the name gives the width: "p1.jpg" yields 40 + 1 = 41.
        EXPECT_EQ(left_.list->PictureWidth(), 40 + (e.currentAfter[1] - '0')) << e.what;
        // The command leaves the process's working directory at the list's folder, which Directory
        // gives with a trailing slash.
        EXPECT_EQ(CurrentDirectory() + "/", left_.list->Directory()) << e.what;
        EXPECT_EQ(Names(right_.list), e.left) << e.what << ": the other pane shows the same folder as it is now";
    }
}

TEST_F(DeleteCommand, TheTrashedPhotoComesBackByteForByte)
{
    const std::string before = Read(Path("photos/p3.jpg"));
    left_.list->SetItemIndex(3);
    Delete(left_.list);
    ASSERT_EQ(Trashed(), Photos({3}));
    // In the home trash the file keeps its bytes under files/, and its info/ entry records the
    // original path in a Path= line, as in the freedesktop trash layout.
    EXPECT_EQ(Read(HomeTrash() + "/files/p3.jpg"), before);
    const std::string info = Read(HomeTrash() + "/info/p3.jpg.trashinfo");
    EXPECT_NE(info.find("Path=" + Path("photos/p3.jpg")), std::string::npos) << info;
}

TEST_F(DeleteCommand, DeletingTheOnlyEntryLeavesAnEmptyListAndThePictureShown)
{
    // Only p0.jpg is left on disk before the list is reloaded.
    for (int n = 1; n < 7; ++n)
        std::filesystem::remove(Path("photos/p" + std::to_string(n) + ".jpg"));
    left_.list->LoadDirectory(Path("photos"));
    left_.list->SetItemIndex(0);
    left_.list->ShowPicture(0);
    const TGraphic* shown = left_.image->Picture().Graphic();

    Delete(left_.list);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_EQ(left_.list->Items().Count(), 0);
    EXPECT_EQ(left_.list->ItemIndex(), -1);
    // The preview keeps the deleted photo's picture.
    EXPECT_EQ(left_.image->Picture().Graphic(), shown);
    EXPECT_EQ(Trashed(), Photos({0}));
}

// Nothing may be deleted when the list cannot say which file it means.
TEST_F(DeleteCommand, WithoutACurrentEntryOrAFolderItReportsAndDeletesNothing)
{
    struct Case {
        const char* what;
        std::function<TDDListBox*()> arrange;
        const char* report;
    };
    const Case cases[] = {
        {"no current entry",
         [this] {
             left_.list->SetItemIndex(-1);
             return left_.list;
         },
         "List index out of bounds (-1)"},
        {"an empty list without a folder",
         [this] {
             // An empty folder name empties the list and leaves it with no folder.
             right_.list->LoadDirectory("");
             return right_.list;
         },
         "List index out of bounds (-1)"},
        // A bare name would be found in whatever folder happens to be current: here the photos.
        {"a name in a list without a folder",
         [this] {
             right_.list->LoadDirectory("");
             right_.list->Items().Add("p0.jpg");
             right_.list->SetItemIndex(0);
             // The working directory moves into photos, where p0.jpg exists, so the case shows
             // that the refusal comes from the missing folder and not from an absent file.
             EXPECT_EQ(chdir(Path("photos").c_str()), 0);
             return right_.list;
         },
         "No folder is chosen"},
    };
    for (const Case& c : cases) {
        Prepare();
        TDDListBox* list = c.arrange();
        // Recorded so the test can show afterwards that the refused command did not move the
        // preview.
        const int lastShown = list->LastIndex();
        Delete(list);
        // Exactly one report, and its text must contain the case's message.
        ASSERT_EQ(reports_.size(), 1u) << c.what;
        EXPECT_NE(reports_[0].find(c.report), std::string::npos) << c.what << ": " << reports_[0];
        // All seven photos are still on disk.
        EXPECT_EQ(Entries(Path("photos")), Photos({0, 1, 2, 3, 4, 5, 6})) << c.what;
        EXPECT_TRUE(Trashed().empty()) << c.what;
        EXPECT_EQ(list->LastIndex(), lastShown) << c.what;
    }
}

TEST_F(DeleteCommand, AFileGoneBehindTheListsBackIsReportedAndTheListShowsTheFolder)
{
    left_.list->SetItemIndex(3);
    // Removed after the list was loaded, so the list still names p3.jpg when the command runs.
    std::filesystem::remove(Path("photos/p3.jpg"));
    Delete(left_.list);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("p3.jpg"), std::string::npos) << reports_[0];
    EXPECT_TRUE(Trashed().empty());
    // The list is reloaded from the folder, so the vanished name is gone without any trash entry.
    EXPECT_EQ(Names(left_.list), Photos({0, 1, 2, 4, 5, 6}));
}
