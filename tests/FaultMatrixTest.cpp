/*
 * Runs tables of fault cases through one parameterized test, each table instantiated as its own
 * suite and each case named by its id through CaseName. For every case, arrange builds the
 * folders, the lists and the fault, the inventory of checksums is taken, and act gives one command
 * as a user would. The fixture then checks that every photo of the inventory is still found, that
 * each list shows exactly its folder's photo names, that the first report contains reportSays or
 * that nothing was reported, and finally runs the case's own check. Cases marked needsRoot skip
 * unless the test runs as root.
 */
#include "tests/FaultMatrix.h"

namespace {

// Concatenates text times times (zero gives an empty string); used to build names of the longest
// length a folder entry may have.
std::string Repeated(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// The reports are matched against the system's own wording of each errno, so the expected texts
// come from strerror rather than from fixed strings.
const std::string kNoSpace = std::strerror(ENOSPC);
const std::string kReadOnlyReason = std::strerror(EROFS);
const std::string kMissing = std::strerror(ENOENT);

}  // namespace

TEST_P(FaultMatrix, KeepsEveryPhotoAndListsShowWhatIsOnDisk)
{
    // Order matters: arrange first, then the inventory, then act, so that what arrange removes or
    // plants as the fault is neither counted as lost nor reported.
    const FaultCase& c = GetParam();
    // Checked before arrange, so a case that needs root never tries to mount.
    if (c.needsRoot && geteuid() != 0)
        GTEST_SKIP() << kNeedsTmpfs;
    // A GTEST_SKIP or failed ASSERT inside arrange or its helpers only returns from that function,
    // so the skip and the fatal failure are looked up here before going on.
    c.arrange(*this);
    if (IsSkipped())
        return;
    ASSERT_FALSE(HasFatalFailure());
    // Files removed by arrange are gone before this, so the inventory judges only what act does.
    TakeInventory();
    // Reports produced while arranging are dropped, so ExpectReport sees only those of act.
    reports_.clear();

    c.act(*this);

    ExpectEveryPhotoKept();
    ExpectListsShowTheirFolders();
    ExpectReport(c.reportSays);
    if (c.check)
        c.check(*this);
}

// The destination is another filesystem: a copy, flushed and checked, then the original goes.
const FaultCase kAcrossFilesystems[] = {
    {"MoveOne",
     [](FaultMatrix& f) {
         // A separate tmpfs of the default 4m, so Inbox and vol/Keep lie on different filesystems
         // and the move must copy and then remove.
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("vol/Keep", {"z.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p2.jpg"}); }, nullptr,
     [](FaultMatrix& f) {
         // One copy before and one after satisfies the inventory; these two checks pin down that
         // the copy is in Keep and the original left Inbox.
         EXPECT_TRUE(f.IsIn("vol/Keep/p2.jpg"));
         EXPECT_FALSE(f.IsIn("Inbox/p2.jpg"));
     },
     true},
    {"CopySeveral",
     [](FaultMatrix& f) {
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Folder("vol/Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p3.jpg"}); }, nullptr,
     [](FaultMatrix& f) { EXPECT_EQ(f.Read(f.Path("vol/Keep/p3.jpg")), f.Read(f.Path("Inbox/p3.jpg"))); }, true},
    {"MoveSeveralOffTheVolume",
     [](FaultMatrix& f) {
         f.Mount("vol");
         f.Folder("vol/Card", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Folder("Keep", {});
         f.Show(f.S, "vol/Card");
         f.Show(f.T, "Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg", "p3.jpg"}); }, nullptr,
     [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path("vol/Card")), FaultMatrix::NameList{}); }, true},
};
INSTANTIATE_TEST_SUITE_P(AcrossFilesystems, FaultMatrix, ::testing::ValuesIn(kAcrossFilesystems), CaseName);

// A destination of 256 KB: the large photo runs out of space in the middle of its copy.
const FaultCase kDestinationFull[] = {
    {"MoveLargeOne",
     [](FaultMatrix& f) {
         // LargePhoto asserts its JPEG exceeds 256 KB, so it cannot fit on this volume whatever
         // else is on it.
         f.Mount("vol", "256k");
         f.Folder("Inbox", {"small.jpg"});
         f.LargePhoto("Inbox/large.jpg");
         f.Folder("vol/Keep", {"z.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"large.jpg"}); }, kNoSpace.c_str(),
     [](FaultMatrix& f) {
         // No partial file may stay at the destination, and the original must remain; a hidden
         // temporary left behind would fail the inventory as a dot-named leftover.
         EXPECT_FALSE(f.IsIn("vol/Keep/large.jpg"));
         EXPECT_TRUE(f.IsIn("Inbox/large.jpg"));
     },
     true},
    {"CopyLargeOne",
     [](FaultMatrix& f) {
         f.Mount("vol", "256k");
         // No Folder call for Inbox: LargePhoto creates its parent folders itself.
         f.LargePhoto("Inbox/large.jpg");
         f.Folder("vol/Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"large.jpg"}); }, kNoSpace.c_str(), nullptr, true},
    {"MoveSeveralOfWhichTheFirstFits",
     [](FaultMatrix& f) {
         // a.jpg and c.jpg are small and b.jpg is too large, so in the order a, b, c the first
         // fits and the second fails.
         f.Mount("vol", "256k");
         f.Folder("Inbox", {"a.jpg", "c.jpg"});
         f.LargePhoto("Inbox/b.jpg");
         f.Folder("vol/Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"a.jpg", "b.jpg", "c.jpg"}); }, kNoSpace.c_str(),
     [](FaultMatrix& f) {
         // a.jpg moved, b.jpg failed and c.jpg was not moved after the failure.
         EXPECT_EQ(f.Entries(f.Path("vol/Keep")), FaultMatrix::NameList{"a.jpg"});
         EXPECT_EQ(f.Entries(f.Path("Inbox")), (FaultMatrix::NameList{"b.jpg", "c.jpg"}));
     },
     true},
    {"CopySeveralOfWhichTheFirstFits",
     [](FaultMatrix& f) {
         f.Mount("vol", "256k");
         f.Folder("Inbox", {"a.jpg", "c.jpg"});
         f.LargePhoto("Inbox/b.jpg");
         f.Folder("vol/Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"a.jpg", "b.jpg", "c.jpg"}); }, kNoSpace.c_str(),
     [](FaultMatrix& f) {
         // Copies are written a group at a time: the one that failed and those after it leave nothing.
         EXPECT_EQ(f.Entries(f.Path("vol/Keep")), FaultMatrix::NameList{"a.jpg"});
         // A copy leaves every source in place.
         EXPECT_EQ(f.Entries(f.Path("Inbox")), (FaultMatrix::NameList{"a.jpg", "b.jpg", "c.jpg"}));
     },
     true},
    {"CopyOverASameNamedFile",
     [](FaultMatrix& f) {
         // Keep already holds a small p1.jpg; the large p1.jpg copied over it fails for space, and
         // the inventory then requires the old small p1.jpg to be found still, in Keep or trashed
         // with its record.
         f.Mount("vol", "256k");
         f.LargePhoto("Inbox/p1.jpg");
         f.Folder("Inbox", {"p2.jpg"});
         f.Folder("vol/Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, kNoSpace.c_str(),
     [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path("vol/Keep")), FaultMatrix::NameList{"p1.jpg"}); }, true},
};
INSTANTIATE_TEST_SUITE_P(DestinationFull, FaultMatrix, ::testing::ValuesIn(kDestinationFull), CaseName);

// A read-only volume (EROFS: the tests run as root, which mode bits do not stop).
const FaultCase kReadOnlyVolume[] = {
    {"MoveOntoIt",
     [](FaultMatrix& f) {
         // The folders are filled first and only then is the volume remounted read-only, since
         // nothing could be written after.
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg"});
         f.Folder("vol/Keep", {"z.jpg"});
         f.RemountReadOnly("vol");
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, kReadOnlyReason.c_str(), nullptr, true},
    {"CopySeveralOntoIt",
     [](FaultMatrix& f) {
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         // p2.jpg is already in Keep, so the copy would also have to trash it on the read-only
         // volume.
         f.Folder("vol/Keep", {"p2.jpg"});
         f.RemountReadOnly("vol");
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, kReadOnlyReason.c_str(), nullptr, true},
    {"MoveOffIt",  // the copy arrives; the original cannot go
     [](FaultMatrix& f) {
         f.Mount("vol");
         f.Folder("vol/Card", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {});
         f.RemountReadOnly("vol");
         f.Show(f.S, "vol/Card");
         f.Show(f.T, "Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, kReadOnlyReason.c_str(),
     [](FaultMatrix& f) {
         // Both names remain: the copy arrived and the read-only source kept its original, which
         // the inventory accepts as two places for one photo.
         EXPECT_TRUE(f.IsIn("Keep/p1.jpg"));
         EXPECT_TRUE(f.IsIn("vol/Card/p1.jpg"));
     },
     true},
    {"MoveWithinIt",
     [](FaultMatrix& f) {
         f.Mount("vol");
         f.Folder("vol/Card", {"p1.jpg"});
         f.Folder("vol/Keep", {});
         f.RemountReadOnly("vol");
         f.Show(f.S, "vol/Card");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, kReadOnlyReason.c_str(), nullptr, true},
    {"DeleteOnIt",
     [](FaultMatrix& f) {
         // Here the report is expected to name the first file it could not delete rather than give
         // the errno text.
         f.Mount("vol");
         f.Folder("vol/Card", {"p1.jpg", "p2.jpg"});
         f.RemountReadOnly("vol");
         f.Show(f.S, "vol/Card");
     },
     [](FaultMatrix& f) { f.Delete({"p1.jpg", "p2.jpg"}); }, "p1.jpg", nullptr, true},
    {"RenameOnIt",
     [](FaultMatrix& f) {
         // Renaming onto the existing p2.jpg would need to trash p2.jpg first, which the read-only
         // volume also refuses.
         f.Mount("vol");
         f.Folder("vol/Card", {"p1.jpg", "p2.jpg"});
         f.RemountReadOnly("vol");
         f.Show(f.S, "vol/Card");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "p2.jpg"); }, kReadOnlyReason.c_str(), nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(ReadOnly, FaultMatrix, ::testing::ValuesIn(kReadOnlyVolume), CaseName);

// Files and folders that went away after the lists were read.
const FaultCase kVanished[] = {
    {"SourceFileBeforeAMove",
     [](FaultMatrix& f) {
         // The file is removed after Show, so the list still offers it; afterwards the list must
         // show only what is on disk, which requires the command to reread the folder.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {"z.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         std::filesystem::remove(f.Path("Inbox/p2.jpg"));
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p2.jpg"}); }, kMissing.c_str()},
    {"SourceFileBeforeACopy",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         std::filesystem::remove(f.Path("Inbox/p1.jpg"));
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg"}); }, kMissing.c_str()},
    {"OneOfSeveralBeforeACopy",
     [](FaultMatrix& f) {
         // p2.jpg is gone, so of the three only p1.jpg is copied; p3.jpg after the failure is not.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Folder("Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         std::filesystem::remove(f.Path("Inbox/p2.jpg"));
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg", "p3.jpg"}); }, kMissing.c_str(),
     [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path("Keep")), FaultMatrix::NameList{"p1.jpg"}); }},
    {"OneOfSeveralBeforeADelete",
     [](FaultMatrix& f) {
         // The deleted p1.jpg is expected in the home trash under data.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Show(f.S, "Inbox");
         std::filesystem::remove(f.Path("Inbox/p2.jpg"));
     },
     [](FaultMatrix& f) { f.Delete({"p1.jpg", "p2.jpg", "p3.jpg"}); }, kMissing.c_str(),
     [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("data/Trash/files/p1.jpg")); }},
    {"SourceFileBeforeADelete",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Show(f.S, "Inbox");
         std::filesystem::remove(f.Path("Inbox/p1.jpg"));
     },
     [](FaultMatrix& f) { f.Delete({"p1.jpg"}); }, kMissing.c_str()},
    {"SourceFileBeforeARename",
     [](FaultMatrix& f) {
         // p1.jpg is gone but p2.jpg exists; the failed rename must not have trashed p2.jpg on the
         // way.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Show(f.S, "Inbox");
         std::filesystem::remove(f.Path("Inbox/p1.jpg"));
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "p2.jpg"); }, kMissing.c_str(),
     [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("Inbox/p2.jpg")); }},
    {"SourceFolderBeforeAMove",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg"});
         f.Folder("Keep", {"z.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         // The whole source folder goes, so the report is expected to name the folder rather than
         // the file.
         std::filesystem::remove_all(f.Path("Inbox"));
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, "Inbox"},
    {"SourceFolderBeforeADelete",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         std::filesystem::remove_all(f.Path("Inbox"));
     },
     [](FaultMatrix& f) { f.Delete({"p1.jpg"}); }, "Inbox"},
    {"SourceFolderBeforeARename",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         std::filesystem::remove_all(f.Path("Inbox"));
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "p2.jpg"); }, "Inbox"},
    {"DestinationFolderBeforeAMove",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg"});
         f.Folder("Keep", {"z.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         std::filesystem::remove_all(f.Path("Keep"));
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, "Keep"},
    {"DestinationFolderBeforeACopyOfSeveral",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         // Keep is renamed rather than removed, so its p1.jpg still exists as Elsewhere/p1.jpg and
         // the inventory still expects to find it.
         std::filesystem::rename(f.Path("Keep"), f.Path("Elsewhere"));
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, "Keep"},
    {"RenameTargetFolder",
     [](FaultMatrix& f) {
         // The new text points into Gone, a folder that never existed beside Inbox.
         f.Folder("Inbox", {"p1.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "../Gone/p1.jpg"); }, kMissing.c_str()},
};
INSTANTIATE_TEST_SUITE_P(Vanished, FaultMatrix, ::testing::ValuesIn(kVanished), CaseName);

// A file of the same name at the destination goes to the trash; the lists show the name once.
const FaultCase kSameNameAtTheDestination[] = {
    {"MoveOneTheTargetDoesNotShowYet",
     [](FaultMatrix& f) {
         // Keep is read while empty and gets its p1.jpg afterwards, so the list does not show the
         // name the move will replace.
         f.Folder("Inbox", {"p1.jpg"});
         f.Folder("Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
         f.Folder("Keep", {"p1.jpg"});  // arrived after the list was read
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, nullptr,
     [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("data/Trash/files/p1.jpg")); }},
    {"CopyOneTheTargetShows",  // the target shows the name: nothing happens, and the user is told
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg"});
         f.Folder("Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg"}); }, "\"p1.jpg\" was not copied: the folder ",
     [](FaultMatrix& f) { EXPECT_FALSE(f.IsIn("data/Trash/files")); }},
    {"MoveSeveral",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Folder("Keep", {"p2.jpg", "p3.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg", "p3.jpg"}); }, nullptr,
     [](FaultMatrix& f) {
         // The two files p2.jpg and p3.jpg replaced in Keep go to the home trash.
         EXPECT_EQ(f.Entries(f.HomeTrash() + "/files"), (FaultMatrix::NameList{"p2.jpg", "p3.jpg"}));
     }},
    {"CopySeveralAcrossFilesystems",
     [](FaultMatrix& f) {
         // The replaced files lie on the volume, so they go to that volume's own .Trash-UID at its
         // top rather than to the home trash.
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("vol/Keep", {"p1.jpg", "p2.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, nullptr,
     [](FaultMatrix& f) {
         EXPECT_EQ(f.Entries(f.Path("vol/.Trash-" + std::to_string(getuid()) + "/files")),
                   (FaultMatrix::NameList{"p1.jpg", "p2.jpg"}));
     },
     true},
    {"RenameInPlace",
     [](FaultMatrix& f) {
         // The old p3.jpg is trashed and p1.jpg takes its name.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "p3.jpg"); }, nullptr,
     [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("data/Trash/files/p3.jpg")); }},
    {"RenameByRelativePath",
     [](FaultMatrix& f) {
         // The relative text is resolved from the list's folder Inbox, so the replaced file is
         // Keep/p1.jpg.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "../Keep/p1.jpg"); }, nullptr,
     [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("data/Trash/files/p1.jpg")); }},
    {"RenameByAbsolutePathAcrossFilesystems",
     [](FaultMatrix& f) {
         // An absolute path onto another filesystem: the replaced new.jpg goes to the volume's
         // trash and p1.jpg leaves Inbox.
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("vol/Keep", {"new.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", f.Path("vol/Keep/new.jpg")); }, nullptr,
     [](FaultMatrix& f) {
         EXPECT_TRUE(f.IsIn("vol/.Trash-" + std::to_string(getuid()) + "/files/new.jpg"));
         EXPECT_FALSE(f.IsIn("Inbox/p1.jpg"));
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(SameNameAtTheDestination, FaultMatrix, ::testing::ValuesIn(kSameNameAtTheDestination),
                         CaseName);

// Source and destination are one file: nothing changes, nothing is truncated.
const FaultCase kOntoItself[] = {
    {"OneOntoItsOwnList",
     [](FaultMatrix& f) {
         // The target is S itself, so the entry is dropped onto the list it came from.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg"}, f.S); }, nullptr},
    {"SeveralCopiedOntoTheSameFolderThroughALink",
     [](FaultMatrix& f) {
         // Link is a symlink to Inbox, so T shows the same folder under another path and each
         // destination is its own source.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         std::filesystem::create_directory_symlink(f.Path("Inbox"), f.Path("Link"));
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Link");
     },
     [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, "same file"},
    {"SeveralMovedOntoTheirOwnList",
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}, f.S); }, "same file"},
    {"MovedOntoAHardLinkOfItself",
     [](FaultMatrix& f) {
         // Keep/p1.jpg is a hard link to Inbox/p1.jpg: one file under two names, which the
         // inventory counts as two places that must both remain.
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         std::filesystem::create_directories(f.Path("Keep"));
         std::filesystem::create_hard_link(f.Path("Inbox/p1.jpg"), f.Path("Keep/p1.jpg"));
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}); }, "same file",
     [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("Inbox/p1.jpg")); }},
    {"RenamedToItsOwnName",  // OK on the unchanged name does nothing
     [](FaultMatrix& f) {
         f.Folder("Inbox", {"p1.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", "p1.jpg"); }, nullptr},
    {"RenamedToItsOwnPathThroughALink",
     [](FaultMatrix& f) {
         // Link/p1.jpg resolves to Inbox/p1.jpg, the very file being renamed.
         f.Folder("Inbox", {"p1.jpg"});
         std::filesystem::create_directory_symlink(f.Path("Inbox"), f.Path("Link"));
         f.Show(f.S, "Inbox");
     },
     [](FaultMatrix& f) { f.Rename("p1.jpg", f.Path("Link/p1.jpg")); }, "same file"},
};
INSTANTIATE_TEST_SUITE_P(OntoItself, FaultMatrix, ::testing::ValuesIn(kOntoItself), CaseName);

// Entries named like photos that are no plain file: refused, and what they lead to stays.
FaultCase NotAFile(const char* id, std::function<void(FaultMatrix&)> act)
{
    // Inbox gets folder.jpg, a folder named like a photo, and link.jpg, a symlink to a photo in
    // Elsewhere, beside a plain p1.jpg; each command on them must be refused with a report saying
    // it is not a file.
    return {id,
            [](FaultMatrix& f) {
                f.Folder("Elsewhere", {"real.jpg"});
                // Creating Inbox/folder.jpg also creates Inbox, so Folder("Inbox") afterwards only
                // adds p1.jpg.
                f.Folder("Inbox/folder.jpg", {"inside.jpg"});
                f.Folder("Inbox", {"p1.jpg"});
                std::filesystem::create_symlink(f.Path("Elsewhere/real.jpg"), f.Path("Inbox/link.jpg"));
                f.Folder("Keep", {});
                f.Show(f.S, "Inbox");
                f.Show(f.T, "Keep");
            },
            std::move(act), "not a file",
            [](FaultMatrix& f) {
                // The folder keeps its content, the link stays a link, and nothing reached Keep.
                EXPECT_EQ(f.Entries(f.Path("Inbox/folder.jpg")), FaultMatrix::NameList{"inside.jpg"});
                EXPECT_TRUE(std::filesystem::is_symlink(f.Path("Inbox/link.jpg")));
                EXPECT_EQ(f.Entries(f.Path("Keep")), FaultMatrix::NameList{});
            }};
}
const FaultCase kNotAFile[] = {
    NotAFile("MoveALink", [](FaultMatrix& f) { f.Drop(taMove, {"link.jpg"}); }),
    NotAFile("CopyAFolder", [](FaultMatrix& f) { f.Drop(taCopy, {"folder.jpg"}); }),
    NotAFile("MoveSeveral", [](FaultMatrix& f) { f.Drop(taMove, {"folder.jpg", "link.jpg"}); }),
    NotAFile("DeleteALink", [](FaultMatrix& f) { f.Delete({"link.jpg"}); }),
    NotAFile("DeleteAFolder", [](FaultMatrix& f) { f.Delete({"folder.jpg"}); }),
    NotAFile("RenameALink", [](FaultMatrix& f) { f.Rename("link.jpg", "p9.jpg"); }),
    NotAFile("RenameAFolder", [](FaultMatrix& f) { f.Rename("folder.jpg", "p9.jpg"); }),
};
INSTANTIATE_TEST_SUITE_P(NotAFile, FaultMatrix, ::testing::ValuesIn(kNotAFile), CaseName);

// Names that shells, URIs, trash records and temporary names find awkward; each goes through every
// command unchanged.
const std::pair<const char*, std::string> kAwkwardNames[] = {
    {"Spaces", "my  photo .jpg"},
    {"Utf8", "Ørsted – café 写真.jpg"},
    {"Percent", "100% 25%41.jpg"},
    {"Hash", "#1 #top.jpg"},
    {"Newline", "line\nbreak.jpg"},
    {"LeadingDash", "-rf --help.jpg"},
    {"LongestAscii", Repeated("a", NAME_MAX - 4) + ".jpg"},
    {"LongestUtf8", Repeated("\u00e9", (NAME_MAX - 5) / 2) + "x.jpg"},
};

// Five cases per awkward name: a move within one filesystem, a move of it and plain.jpg off a
// volume, a delete, a delete of both on a volume, and a rename of plain.jpg to it. The longest
// names are NAME_MAX bytes: with NAME_MAX 255, 251 times "a" plus ".jpg", or 125 two-byte "é" plus
// "x.jpg".
std::vector<FaultCase> AwkwardNameCases()
{
    std::vector<FaultCase> cases;
    // FaultCase holds a const char* into these strings, so they must outlive the cases and never
    // be reallocated; the reserve covers five ids per name for a single call, and a sixth case per
    // name or a second call would exceed it.
    static std::vector<std::string> ids;  // the cases keep pointers to their ids
    ids.reserve(std::size(kAwkwardNames) * 5);
    for (const auto& [label, name] : kAwkwardNames) {
        // Photos in Inbox on the scratch filesystem, with Keep beside them.
        auto arrange = [name](FaultMatrix& f) {
            f.Folder("Inbox", {name, "plain.jpg"});
            f.Folder("Keep", {});
            f.Show(f.S, "Inbox");
            f.Show(f.T, "Keep");
        };
        // The same photos on a tmpfs at vol, with Keep on the scratch filesystem, so moves and
        // deletes cross filesystems.
        auto arrangeOnVolume = [name](FaultMatrix& f) {
            f.Mount("vol");
            f.Folder("vol/Card", {name, "plain.jpg"});
            f.Folder("Keep", {});
            f.Show(f.S, "vol/Card");
            f.Show(f.T, "Keep");
        };
        // Builds the check that the name, unchanged, exists in the given folder.
        auto arrived = [name](const std::string& folder) {
            return [name, folder](FaultMatrix& f) { EXPECT_TRUE(f.IsIn(folder + "/" + name)); };
        };
        // The trash shortens the longest names, to leave room for the record's suffix: the inventory
        // finds the photo there by its content.
        auto gone = [name](const std::string& folder) {
            // Only absence from the folder is checked, since the trash may hold the file under a
            // shortened name.
            return [name, folder](FaultMatrix& f) { EXPECT_FALSE(f.IsIn(folder + "/" + name)); };
        };
        cases.push_back({ids.emplace_back(std::string("Move") + label).c_str(), arrange,
                         [name](FaultMatrix& f) { f.Drop(taMove, {name}); }, nullptr, arrived("Keep")});
        // plain.jpg goes along so that a move of several names is also tried.
        cases.push_back({ids.emplace_back(std::string("MoveAcrossFilesystems") + label).c_str(), arrangeOnVolume,
                         [name](FaultMatrix& f) { f.Drop(taMove, {name, "plain.jpg"}); }, nullptr, arrived("Keep"), true});
        cases.push_back({ids.emplace_back(std::string("Delete") + label).c_str(), arrange,
                         [name](FaultMatrix& f) { f.Delete({name}); }, nullptr, gone("Inbox")});
        cases.push_back({ids.emplace_back(std::string("DeleteOnAVolume") + label).c_str(), arrangeOnVolume,
                         [name](FaultMatrix& f) { f.Delete({name, "plain.jpg"}); }, nullptr,
                         gone("vol/Card"), true});
        // This case builds its own folder with only plain.jpg, which is renamed to the awkward
        // name.
        cases.push_back({ids.emplace_back(std::string("RenameTo") + label).c_str(),
                         [](FaultMatrix& f) {
                             f.Folder("Inbox", {"plain.jpg"});
                             f.Show(f.S, "Inbox");
                         },
                         [name](FaultMatrix& f) { f.Rename("plain.jpg", name); }, nullptr, arrived("Inbox")});
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(AwkwardNames, FaultMatrix, ::testing::ValuesIn(AwkwardNameCases()), CaseName);

// The trash of a volume is used only when it is safe: $topdir/.Trash must be a real, sticky folder
// and the user's folders in it and .Trash-UID must be the user's own. Otherwise the next one is
// tried, and with none left the file stays where it is.
FaultCase OnAVolumeWhoseTrash(const char* id, std::function<void(FaultMatrix&)> spoil, bool usable)
{
    // The volume holds Card with three photos, Keep with a p2.jpg to replace, and vol/shared, a
    // sticky world-writable folder with a subfolder named for the user; spoil turns this into an
    // unsafe .Trash or .Trash-UID. The command is a delete and then a move that replaces p2.jpg,
    // and both need the volume's trash.
    return {id,
            [spoil](FaultMatrix& f) {
                f.Mount("vol");
                f.Folder("vol/Card", {"p1.jpg", "p2.jpg", "p3.jpg"});
                f.Folder("vol/Keep", {"p2.jpg"});
                std::filesystem::create_directories(f.Path("vol/shared/" + std::to_string(getuid())));
                // Mode 01777 is world-writable with the sticky bit, the shape a shared .Trash must
                // have; spoil uses or changes it.
                ASSERT_EQ(chmod(f.Path("vol/shared").c_str(), 01777), 0);
                spoil(f);
                f.Show(f.S, "vol/Card");
                f.Show(f.T, "vol/Keep");
            },
            [](FaultMatrix& f) {
                f.Delete({"p1.jpg"});
                // The move of p2.jpg must first trash the p2.jpg already in Keep.
                f.Drop(taMove, {"p2.jpg", "p3.jpg"});  // replacing p2.jpg needs the same trash
            },
            usable ? nullptr : "no usable trash",
            [usable](FaultMatrix& f) {
                // Nothing may have landed in shared/UID, the folder a spoiled .Trash would reach.
                EXPECT_EQ(f.Entries(f.Path("vol/shared/" + std::to_string(getuid()))), FaultMatrix::NameList{});
                const std::string trash = "vol/.Trash-" + std::to_string(getuid()) + "/files/";
                // With a usable .Trash-UID both p1.jpg and the replaced p2.jpg are there; without
                // one both stay and two reports are made, one per command.
                EXPECT_EQ(f.IsIn(trash + "p1.jpg"), usable);
                EXPECT_EQ(f.IsIn(trash + "p2.jpg"), usable);
                EXPECT_EQ(f.reports_.size(), usable ? 0u : 2u);
            },
            true};
}
const FaultCase kTrashRules[] = {
    OnAVolumeWhoseTrash(
        "IsASymlinkedSharedFolder",
        [](FaultMatrix& f) { std::filesystem::create_directory_symlink(f.Path("vol/shared"), f.Path("vol/.Trash")); },
        true),
    OnAVolumeWhoseTrash(
        "IsASharedFolderWithoutStickyBit",
        [](FaultMatrix& f) {
            // shared becomes .Trash and loses its sticky bit, and a fresh shared/UID is made so
            // the check of shared still has its folder.
            std::filesystem::rename(f.Path("vol/shared"), f.Path("vol/.Trash"));
            ASSERT_EQ(chmod(f.Path("vol/.Trash").c_str(), 0777), 0);
            std::filesystem::create_directories(f.Path("vol/shared/" + std::to_string(getuid())));
        },
        true),
    OnAVolumeWhoseTrash(
        "HasAUserFolderOwnedBySomeoneElse",
        [](FaultMatrix& f) {
            std::filesystem::create_directories(f.Path("vol/.Trash/" + std::to_string(getuid())));
            ASSERT_EQ(chmod(f.Path("vol/.Trash").c_str(), 01777), 0);
            // The user folder in .Trash is given to another uid, which needs root; .Trash-UID
            // remains usable.
            ASSERT_EQ(chown(f.Path("vol/.Trash/" + std::to_string(getuid())).c_str(), getuid() + 4242, 0), 0);
        },
        true),
    OnAVolumeWhoseTrash(
        "IsAPrivateFolderOwnedBySomeoneElse",
        [](FaultMatrix& f) {
            std::filesystem::create_directories(f.Path("vol/.Trash-" + std::to_string(getuid())));
            // The private trash belongs to another uid, and no other trash is left to try.
            ASSERT_EQ(chown(f.Path("vol/.Trash-" + std::to_string(getuid())).c_str(), getuid() + 4242, 0), 0);
        },
        false),
    OnAVolumeWhoseTrash(
        "IsAPrivateSymlink",
        [](FaultMatrix& f) {
            // The private trash is a symlink into shared/UID; refusing it leaves shared/UID empty,
            // which the check confirms.
            std::filesystem::create_directory_symlink(f.Path("vol/shared/" + std::to_string(getuid())),
                                                      f.Path("vol/.Trash-" + std::to_string(getuid())));
        },
        false),
};
INSTANTIATE_TEST_SUITE_P(VolumeTrash, FaultMatrix, ::testing::ValuesIn(kTrashRules), CaseName);
