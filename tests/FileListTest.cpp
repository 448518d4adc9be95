#include <dirent.h>
#include <fnmatch.h>

#include "tests/support/PaneFixture.h"

using FileList = PaneFixture;

TEST_F(FileList, NewListIsEmptyWithoutDirectory)
{
    EXPECT_EQ(left_.list->Items().Count(), 0);
    EXPECT_EQ(left_.list->Directory(), "");
    EXPECT_TRUE(left_.list->Sorted());
    EXPECT_FALSE(left_.list->MultiSelect());
    EXPECT_TRUE(left_.list->ShowJPG());
    EXPECT_EQ(left_.list->Action(), taNone);
    EXPECT_EQ(left_.list->LastIndex(), -1);
}

TEST_F(FileList, ListsJpgFilesOfEveryCaseInNaturalOrder)
{
    for (const char* name : {"b.jpg", "A.JPG", "IMG_10.jpg", "IMG_2.jpg", "c.jpeg", "d.png", "e.jpg.txt", "x.jpg/keep.jpg"})
        Write(Path(std::string("photos/") + name), "data");
    left_.list->SetDirectory(Path("photos"));
    EXPECT_EQ(left_.list->Directory(), Path("photos") + "/");
    // the directory named x.jpg is listed too: every kind of entry matches
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"A.JPG", "b.jpg", "IMG_2.jpg", "IMG_10.jpg", "x.jpg"}));
}

TEST_F(FileList, SettingTheSameDirectoryReloadsUnlessItEndsInSlash)
{
    Write(Path("photos/a.jpg"), "data");
    left_.list->SetDirectory(Path("photos"));
    Write(Path("photos/b.jpg"), "data");
    left_.list->SetDirectory(Path("photos"));  // as a directory tree reports it: no trailing "/"
    EXPECT_EQ(left_.list->Items().Count(), 2);

    Write(Path("photos/c.jpg"), "data");
    left_.list->SetDirectory(Path("photos") + "/");  // equal to what the list holds: no reload
    EXPECT_EQ(left_.list->Items().Count(), 2);
}

TEST_F(FileList, MissingOrEmptyDirectoryGivesAnEmptyList)
{
    Write(Path("photos/a.jpg"), "data");
    left_.list->SetDirectory(Path("photos"));
    left_.list->SetDirectory(Path("gone"));
    EXPECT_EQ(left_.list->Items().Count(), 0);
    EXPECT_EQ(left_.list->Directory(), Path("gone") + "/");

    left_.list->LoadDirectory("");
    EXPECT_EQ(left_.list->Items().Count(), 0);
    EXPECT_EQ(left_.list->Directory(), "");
    left_.list->SortedClick(nullptr);  // reloads the empty path without failing
    EXPECT_TRUE(reports_.empty());
}

TEST_F(FileList, UnsortedListKeepsTheDirectoryOrder)
{
    for (int i = 0; i < 40; ++i)
        Write(Path("photos/p" + std::to_string(i * 7919 % 97) + ".jpg"), "data");
    std::vector<std::string> expected;
    DIR* dir = opendir(Path("photos").c_str());
    while (dirent* e = readdir(dir))
        if (fnmatch("*.jpg", e->d_name, FNM_CASEFOLD) == 0)
            expected.push_back(e->d_name);
    closedir(dir);
    left_.list->SetSorted(false);
    left_.list->SetDirectory(Path("photos"));
    EXPECT_EQ(Names(left_.list), expected);
}

// Every list of the window that shows a changed folder reads it again, on any panel, keeping its
// selected and current entries by name; a list of another folder is left alone.
TEST_F(FileList, AChangedFolderIsReadAgainByEveryListOfTheWindowThatShowsIt)
{
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg"})
        Write(Path(std::string("photos/") + name), "data");
    Write(Path("other/x.jpg"), "data");
    auto* twin = new TDDListBox(form_.get());
    twin->SetName("Twin");
    twin->SetParent(left_.panel);
    auto* elsewhere = new TDDListBox(form_.get());
    elsewhere->SetName("Elsewhere");
    elsewhere->SetParent(right_.panel);
    for (TDDListBox* list : {left_.list, twin, right_.list})
        list->SetDirectory(Path("photos"));
    elsewhere->SetDirectory(Path("other"));
    right_.list->AutoShowClick(nullptr);  // multiple selection
    right_.list->SetSelected(1, true);
    right_.list->SetSelected(2, true);
    right_.list->SetItemIndex(2);
    twin->SetItemIndex(1);

    Write(Path("photos/a.jpg"), "data");  // arrives in front of the others
    Write(Path("other/y.jpg"), "data");
    left_.list->RefreshListsShowing({Path("photos/")});
    const std::vector<std::string> now = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (TDDListBox* list : {left_.list, twin, right_.list})
        EXPECT_EQ(Names(list), now) << list->Name();
    EXPECT_EQ(twin->ItemIndex(), 2);  // c.jpg stays current
    EXPECT_EQ(right_.list->ItemIndex(), 3);
    EXPECT_TRUE(right_.list->Selected(2) && right_.list->Selected(3) && !right_.list->Selected(1));
    EXPECT_EQ(elsewhere->Items().Count(), 1);

    left_.list->RefreshListsShowing({Path("other")});  // named without the final "/"
    EXPECT_EQ(elsewhere->Items().Count(), 2);
}

// What a copy or a rename killed halfway leaves beside the photos is no photo.
TEST_F(FileList, LeftoverTemporariesAreNotListed)
{
    for (const char* name : {"IMG_1.JPG", ".IMG_1.JPG.ab12Cd", ".img_2.jpg.Zz09aB", "IMG_3.jpg.picsift-ab12Cd"})
        Write(Path(std::string("photos/") + name), "data");
    left_.list->SetDirectory(Path("photos"));
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"IMG_1.JPG"}));
}
