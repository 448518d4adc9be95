/*
 * Checks how PlaceAtDestination and ReplaceByTrashingFirst move a new file onto a destination
 * path. A free name simply takes the file, and the home trash is not even created. A folder at the
 * destination is never replaced. An existing file goes to the trash, with a trash info record that
 * names its old path. When trashing or the rename fails, both files are left as they began.
 * PlaceAtDestination returns std::nullopt in the free-name case, and ReplaceByTrashingFirst
 * returns the TrashEntry of the displaced file.
 */
#include <gtest/gtest.h>

#include "platform/runtime/FileOperationError.h"
#include "platform/shell/PlaceAtDestination.h"
#include "tests/FileOperationFixture.h"

namespace {

using PlaceAtDestinationTest = FileOperationFixture;
using Names = std::vector<std::string>;

TEST_F(PlaceAtDestinationTest, TakesAFreeNameWithoutTouchingTheTrash)
{
    Write(Path("new.jpg"), "new");

    EXPECT_EQ(PlaceAtDestination(Path("new.jpg"), Path("a.jpg")), std::nullopt);

    EXPECT_EQ(Read(Path("a.jpg")), "new");
    EXPECT_FALSE(Exists(Path("new.jpg")));
    // The trash folder itself must not exist: a free name never reaches it.
    EXPECT_FALSE(Exists(HomeTrash()));
}

TEST_F(PlaceAtDestinationTest, NeverReplacesAFolder)
{
    Write(Path("new.jpg"), "new");
    Write(Path("a.jpg/inside.jpg"), "inside");

    // The destination is a folder with content, so the call throws and neither the new file nor
    // the folder's content changes.
    EXPECT_THROW(PlaceAtDestination(Path("new.jpg"), Path("a.jpg")), FileOperationError);

    EXPECT_EQ(Read(Path("new.jpg")), "new");
    EXPECT_EQ(Read(Path("a.jpg/inside.jpg")), "inside");
}

// The old file is swapped out first; if the trash then refuses it, it must be swapped back.
TEST_F(PlaceAtDestinationTest, OldFileThatCannotBeTrashedStaysInPlace)
{
    Write(Path("data/Trash"), "a file where the trash folder should be");
    Write(Path("new.jpg"), "new");
    Write(Path("a.jpg"), "old");

    EXPECT_THROW(PlaceAtDestination(Path("new.jpg"), Path("a.jpg")), FileOperationError);

    // Both files must end as they began: a.jpg with "old" and new.jpg still holding "new".
    EXPECT_EQ(Read(Path("a.jpg")), "old");
    EXPECT_EQ(Read(Path("new.jpg")), "new");
}

TEST_F(PlaceAtDestinationTest, WithoutSwappingTheOldFileIsTrashedThenReplaced)
{
    Write(Path("new.jpg"), "new");
    Write(Path("a.jpg"), "old");

    const TrashEntry old = ReplaceByTrashingFirst(Path("new.jpg"), Path("a.jpg"));

    EXPECT_EQ(Read(Path("a.jpg")), "new");
    EXPECT_FALSE(Exists(Path("new.jpg")));
    EXPECT_EQ(Read(old.file), "old");
    // The info record must hold the old absolute path on a line of its own, preceded and followed
    // by a newline.
    EXPECT_NE(Read(old.info).find("\nPath=" + Path("a.jpg") + "\n"), std::string::npos);
}

TEST_F(PlaceAtDestinationTest, WithoutSwappingAFailedRenamePutsTheOldFileBack)
{
    Write(Path("a.jpg"), "old");

    // The source does not exist, so the rename fails after the old file has been moved aside.
    EXPECT_THROW(ReplaceByTrashingFirst(Path("vanished.jpg"), Path("a.jpg")), FileOperationError);

    EXPECT_EQ(Read(Path("a.jpg")), "old");
    // The trash must end with empty files and info folders, so the old file leaves no entry there.
    EXPECT_EQ(Entries(HomeTrash() + "/files"), Names{});
    EXPECT_EQ(Entries(HomeTrash() + "/info"), Names{});
}

}  // namespace
