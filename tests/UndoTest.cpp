/*
 * Tests that file operations (moves, copies, deletes and renames) can be taken back and done
 * again, on the test tree and on volumes of several file system types, and checks the undo history
 * and FileIdentity directly. Each UndoCase supplies its own steps, and the one TEST_P runs them in
 * a fixed order: arrange, record the folders, act, let others meddle, record again, then undo,
 * redo and undo, checking after each step that nothing was lost. UndoFixture routes undo and redo
 * through RunReportingErrors, and the tests then read the messages from reports_. It also empties
 * the operation history before each test.
 */
#include "filelist/UndoHistory.h"
#include "tests/FaultMatrix.h"

// Each operation is made from the lists, then taken back (Ctrl+Z), done again (Ctrl+Shift+Z) and
// taken back once more. With nothing changed meanwhile, taking back leaves every folder byte for byte
// as before the operation, and doing again as after it; whatever happens, every photo is found again,
// every trash record has its file and trash-cli lists exactly those records, and the lists show their
// folders.
namespace {

// Declared ahead because UndoCase's callbacks take an UndoMatrix& before the class is defined.
class UndoMatrix;
using FolderState = std::map<std::string, QByteArray>;

// One row of the matrix: the callbacks run in field order, and the optional ones change what the
// undo is expected to report and leave.
struct UndoCase {
    // Returned by Name as the test name, so it must be unique within one instantiation and a valid
    // gtest name.
    const char* id;
    // Builds the folders and shows them in the lists; it may skip the test, which the runner
    // checks afterwards.
    std::function<void(UndoMatrix&)> arrange;
    // The one operation that is recorded in the history and later taken back.
    std::function<void(UndoMatrix&)> act;
    std::function<void(UndoMatrix&)> meanwhile = nullptr;  // what others do between the operation and the undo
    const char* undoReportSays = nullptr;                   // nullptr: the undo reports nothing
    // When set it replaces the comparison with the folders before the operation, so it must make
    // that comparison itself where it still applies.
    std::function<void(UndoMatrix&)> undone = nullptr;      // where the undo leaves things, when not as before
    // Cases that mount or remount a volume set this; without an effective uid of 0 they are
    // skipped.
    bool needsRoot = false;
};

class UndoFixture : public FaultFixture {
public:
    // The tests then read whatever the undo reported from reports_.
    void Undo()
    {
        RunReportingErrors([&] { S->UndoFileOperation(); });
    }
    void Redo()
    {
        RunReportingErrors([&] { S->RedoFileOperation(); });
    }

    // Checked after every step: nothing lost, nothing left behind, the trash and the lists true.
    void ExpectAllKept()
    {
        ExpectEveryPhotoKept();
        ExpectListsShowTheirFolders();
        ExpectTrashConsistent();
    }

    // The checksum of a file, as FilesInFolders gives it.
    QByteArray Content(const std::string& relative)
    {
        // Because it is the same hash, a Content result can be compared directly with the values
        // stored in before and after.
        return QCryptographicHash::hash(QByteArray::fromStdString(Read(Path(relative))), QCryptographicHash::Sha256);
    }

protected:
    void SetUp() override
    {
        FaultFixture::SetUp();
        // Starts each test with an empty history, so the first Undo takes back this test's own
        // operation and RedoCount starts at zero.
        FileOperationHistory().Clear();
    }
};

// Keeps the two snapshots on the fixture so that a case's undone callback can compare against
// them.
class UndoMatrix : public UndoFixture, public ::testing::WithParamInterface<UndoCase> {
public:
    FolderState before;  // the folders before the operation
    FolderState after;   // and before the undo
};

// Ids repeat across instantiations, for example RenameInPlaceOntoAShownName; gtest allows this
// because each instantiation adds its own prefix.
std::string Name(const ::testing::TestParamInfo<UndoCase>& info)
{
    return info.param.id;
}

// Lets gtest print a parameter by its id in failure messages instead of dumping the bytes of its
// std::function members.
void PrintTo(const UndoCase& c, std::ostream* out)
{
    *out << c.id;
}

TEST_P(UndoMatrix, TakesBackAndDoesAgainWithNothingLost)
{
    const UndoCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0)
        GTEST_SKIP() << kNeedsTmpfs;
    // GTEST_SKIP and ASSERT only leave the function they are in, here the arrange lambda, so the
    // runner checks for both before going on.
    c.arrange(*this);
    if (IsSkipped())
        return;
    ASSERT_FALSE(HasFatalFailure());
    before = FilesInFolders();
    c.act(*this);
    // Runs before after is taken, so after already holds what others changed. In
    // AFileChangedSince, for example, it holds the edited Keep/p2.jpg.
    if (c.meanwhile)
        c.meanwhile(*this);
    // The trash-cli case skips from inside meanwhile when trash-restore is missing.
    if (IsSkipped())
        return;
    after = FilesInFolders();
    // Guards against an act that did nothing, which would make every later comparison pass
    // trivially.
    ASSERT_NE(after, before) << "the operation changed nothing";
    TakeInventory();
    // Clears the reports so that only the undo's messages are counted.
    reports_.clear();

    Undo();
    ExpectReport(c.undoReportSays);
    EXPECT_LE(reports_.size(), 1u) << "one message for the whole undo";
    ExpectAllKept();
    if (c.undone)
        c.undone(*this);
    else
        EXPECT_EQ(FilesInFolders(), before);
    // Later steps compare against this state rather than before, since with meanwhile the undo may
    // not return to before.
    const FolderState undone = FilesInFolders();
    reports_.clear();

    // Redo must restore the recorded after state exactly and report nothing.
    Redo();
    ExpectReport(nullptr);
    ExpectAllKept();
    EXPECT_EQ(FilesInFolders(), after);

    // A second undo must reach the same state as the first one, again without a message.
    Undo();
    ExpectReport(nullptr);
    ExpectAllKept();
    EXPECT_EQ(FilesInFolders(), undone);
}

// The trash folder of the test's data directory; its entries are what the undone checks count.
const std::string kTrash = "data/Trash/files";

// Cases on the test tree; the ones that mount a volume set needsRoot.
const UndoCase kOnDisk[] = {
    {"MoveOfASelection",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Folder("Keep", {"z.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg", "p3.jpg"}); }},
    {"MoveOfAPhotoWithItsRawAndSidecars",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Files("Inbox", {"p1.CR3", "p1.xmp", "p1.jpg.xmp"});
         f.Folder("Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }},
    {"CopyThatReplacedAPhoto",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, nullptr, nullptr,
     [](UndoMatrix& f) {
         // Not comparing with before would leave the restored replaced photo unchecked, because
         // setting undone turns off the default comparison.
         EXPECT_EQ(f.FilesInFolders(), f.before);
         // The copies went to the trash, the photo they replaced came out of it.
         EXPECT_EQ(f.Entries(f.Path(kTrash)).size(), 2u);
     }},
    {"DeleteOfThree",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](UndoMatrix& f) { f.Delete({"p1.jpg", "p2.jpg", "p3.jpg"}); }, nullptr, nullptr,
     [](UndoMatrix& f) {
         EXPECT_EQ(f.FilesInFolders(), f.before);
         // After the undo, both the files folder and the info folder of the trash are empty, so no
         // record is left behind.
         EXPECT_EQ(f.Entries(f.Path(kTrash)), FaultMatrix::NameList{});
         EXPECT_EQ(f.Entries(f.Path("data/Trash/info")), FaultMatrix::NameList{});
     }},
    {"RenameInPlaceOntoAShownName",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](UndoMatrix& f) { f.Rename("p1.jpg", "p3.jpg"); }},
    {"RenameByPathToAnotherFilesystem",
     [](UndoMatrix& f) {
         // Puts the target on its own mount, so the rename has to cross file systems.
         f.Mount("vol");
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("vol/Keep", {"new.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](UndoMatrix& f) { f.Rename("p1.jpg", f.Path("vol/Keep/new.jpg")); }, nullptr, nullptr, nullptr, true},
    {"MoveBackOntoANameTakenSince",  // the newcomer goes to the trash
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, [](UndoMatrix& f) { f.Folder("Inbox", {"p1.jpg"}); },
     nullptr,
     [](UndoMatrix& f) {
         // Inbox/p1.jpg holds its hash from before. The photo that meanwhile wrote into Inbox was
         // in after, under Inbox/p1.jpg, and is now in the trash as p1.jpg. Keep/p1.jpg is gone.
         EXPECT_EQ(f.Content("Inbox/p1.jpg"), f.before.at("Inbox/p1.jpg"));
         EXPECT_EQ(f.Entries(f.Path(kTrash)), FaultMatrix::NameList{"p1.jpg"});
         EXPECT_EQ(f.Content(kTrash + "/p1.jpg"), f.after.at("Inbox/p1.jpg"));
         EXPECT_FALSE(f.IsIn("Keep/p1.jpg"));
     }},
    {"DeleteBackOntoANameTakenSince",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](UndoMatrix& f) { f.Delete({"p1.jpg"}); }, [](UndoMatrix& f) { f.Folder("Inbox", {"p1.jpg"}); }, nullptr,
     [](UndoMatrix& f) {
         EXPECT_EQ(f.Content("Inbox/p1.jpg"), f.before.at("Inbox/p1.jpg"));
         // Only the count of entries is fixed here, so the newcomer is read under whatever name
         // the trash gave it.
         const auto trashed = f.Entries(f.Path(kTrash));
         ASSERT_EQ(trashed.size(), 1u);
         EXPECT_EQ(f.Content(kTrash + "/" + trashed.front()), f.after.at("Inbox/p1.jpg"));
     }},
    {"AFileChangedSince",  // it stays, named in the report; the other one comes back
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Folder("Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}); },
     [](UndoMatrix& f) { std::ofstream(f.Path("Keep/p2.jpg"), std::ios::app) << "edited"; },
     "Keep/p2.jpg\": it was changed since",
     [](UndoMatrix& f) {
         EXPECT_EQ(f.Content("Inbox/p1.jpg"), f.before.at("Inbox/p1.jpg"));
         EXPECT_EQ(f.Content("Keep/p2.jpg"), f.after.at("Keep/p2.jpg"));
         EXPECT_FALSE(f.IsIn("Inbox/p2.jpg"));
     }},
    {"AFileReplacedSince",  // neither the newcomer nor the photo it replaced, which would push it aside, moves
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}); },
     [](UndoMatrix& f) {
         // Moves the photo that was dropped out of Keep and puts a new file under its name.
         std::filesystem::create_directories(f.Path("Elsewhere"));
         std::filesystem::rename(f.Path("Keep/p1.jpg"), f.Path("Elsewhere/p1.jpg"));
         f.Folder("Keep", {"p1.jpg"});
     },
     "Keep/p1.jpg\": another file has taken its name",
     [](UndoMatrix& f) {
         // The newcomer stays, p2.jpg returns, p1.jpg does not come back to Inbox, and the photo
         // the move had replaced is still in the trash.
         EXPECT_EQ(f.Content("Keep/p1.jpg"), f.after.at("Keep/p1.jpg"));
         EXPECT_EQ(f.Content("Inbox/p2.jpg"), f.before.at("Inbox/p2.jpg"));
         EXPECT_FALSE(f.IsIn("Inbox/p1.jpg"));
         EXPECT_EQ(f.Content(kTrash + "/p1.jpg"), f.before.at("Keep/p1.jpg"));
     }},
    {"CopyThatReplacedAPhotoMovedAwaySince",  // the place is free again: the replaced photo comes back
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {"p1.jpg"});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); },
     [](UndoMatrix& f) {
         // Moves the copy away, which frees its place in Keep.
         std::filesystem::create_directories(f.Path("Elsewhere"));
         std::filesystem::rename(f.Path("Keep/p1.jpg"), f.Path("Elsewhere/p1.jpg"));
     },
     "Keep/p1.jpg\": it is no longer there",
     [](UndoMatrix& f) {
         // The replaced photo is back in Keep. The copy moved to Elsewhere still matches
         // Inbox/p1.jpg, and only the copy of p2.jpg went to the trash.
         EXPECT_EQ(f.Content("Keep/p1.jpg"), f.before.at("Keep/p1.jpg"));
         EXPECT_EQ(f.Content("Elsewhere/p1.jpg"), f.before.at("Inbox/p1.jpg"));
         EXPECT_EQ(f.Entries(f.Path(kTrash)), FaultMatrix::NameList{"p2.jpg"});
     }},
    {"DeleteOfWhichTrashCliRestoredOne",
     [](UndoMatrix& f) {
         f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
         f.Show(f.S, "Inbox");
     },
     [](UndoMatrix& f) { f.Delete({"p1.jpg", "p2.jpg"}); },
     [](UndoMatrix& f) {
         if (system("command -v trash-restore >/dev/null 2>&1") != 0)
             GTEST_SKIP() << "trash-cli is not installed";
         // XDG_DATA_HOME points trash-restore at the test's trash, and the 0 fed to its prompt
         // chooses the first matching record.
         ASSERT_EQ(system(("cd '" + f.Path("Inbox") + "' && echo 0 | XDG_DATA_HOME='" + f.Path("data")
                           + "' trash-restore '" + f.Path("Inbox/p1.jpg") + "' >/dev/null 2>&1")
                              .c_str()),
                   0);
         ASSERT_TRUE(f.IsIn("Inbox/p1.jpg"));
     },
     "Inbox/p1.jpg\": it is no longer in the trash",
     [](UndoMatrix& f) { EXPECT_EQ(f.FilesInFolders(), f.before); }},
    {"PartlyFailedDrop",  // the first photo arrived, the second did not fit: the first comes back
     [](UndoMatrix& f) {
         // A 256k volume holds a.jpg but not the large b.jpg, so the drop stops partway.
         f.Mount("vol", "256k");
         f.Folder("Inbox", {"a.jpg", "c.jpg"});
         f.LargePhoto("Inbox/b.jpg");
         f.Folder("vol/Keep", {});
         f.Show(f.S, "Inbox");
         f.Show(f.T, "vol/Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"a.jpg", "b.jpg", "c.jpg"}); }, nullptr, nullptr, nullptr, true},
    {"MoveWhoseOriginalCouldNotGo",  // the copy that arrived goes to the trash
     [](UndoMatrix& f) {
         f.Mount("vol");
         f.Folder("vol/Card", {"p1.jpg", "p2.jpg"});
         f.Folder("Keep", {});
         // With the card read-only, the originals cannot be removed, and the move leaves copies in
         // Keep.
         f.RemountReadOnly("vol");
         f.Show(f.S, "vol/Card");
         f.Show(f.T, "Keep");
     },
     [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, nullptr, nullptr,
     [](UndoMatrix& f) {
         EXPECT_EQ(f.FilesInFolders(), f.before);
         EXPECT_EQ(f.Entries(f.Path(kTrash)), FaultMatrix::NameList{"p1.jpg"});
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(OnDisk, UndoMatrix, ::testing::ValuesIn(kOnDisk), Name);

// The same on a volume of each kind photographers use; cards (exFAT, FAT) and NTFS drives through FUSE
// have no atomic no-replace rename, and cards ignore letter case.
std::vector<UndoCase> CasesOn(FileSystemType type)
{
    // Wraps an arrange so that Card(type) first prepares the volume. The arrange runs only if Card
    // neither skipped nor failed fatally, because either one only leaves Card itself.
    auto on = [type](std::function<void(UndoMatrix&)> arrange) {
        return [type, arrange](UndoMatrix& f) {
            f.Card(type);
            if (!f.IsSkipped() && !f.HasFatalFailure())
                arrange(f);
        };
    };
    // Shared by several cases: IMG_0002.JPG is there for the letter-case rename, and p1 to p4 are
    // there for the rest.
    auto onCard = on([](UndoMatrix& f) {
        f.Folder("card/DCIM", {"IMG_0002.JPG", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"});
        f.Show(f.S, "card/DCIM");
    });
    return {
        {"MoveOfASelectionWithinIt",
         on([](UndoMatrix& f) {
             f.Folder("card/DCIM", {"p1.jpg", "p2.jpg", "p3.jpg"});
             f.Folder("card/Keep", {"z.jpg"});
             f.Show(f.S, "card/DCIM");
             f.Show(f.T, "card/Keep");
         }),
         [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}); }},
        {"CopyOntoItThatReplacedAPhoto",
         on([](UndoMatrix& f) {
             f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
             f.Folder("card/DCIM", {"p1.jpg"});
             f.Show(f.S, "Inbox");
             f.Show(f.T, "card/DCIM");
         }),
         [](UndoMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }},
        {"MoveOntoItReplacingOneDifferingInCase",
         on([](UndoMatrix& f) {
             // The two names differ only in letter case, so the outcome depends on whether the
             // volume ignores case.
             f.Folder("Inbox", {"img_0001.jpg"});
             f.Folder("card/DCIM", {"IMG_0001.JPG", "IMG_0002.JPG"});
             f.Show(f.S, "Inbox");
             f.Show(f.T, "card/DCIM");
         }),
         [](UndoMatrix& f) { f.Drop(taMove, {"img_0001.jpg"}); }},
        {"DeleteOfThreeOnIt", onCard, [](UndoMatrix& f) { f.Delete({"p1.jpg", "p2.jpg", "p3.jpg"}); }},
        {"RenameInPlaceOntoAShownName", onCard, [](UndoMatrix& f) { f.Rename("p1.jpg", "p2.jpg"); }},
        {"RenameOnlyTheLetterCase", onCard, [](UndoMatrix& f) { f.Rename("IMG_0002.JPG", "img_0002.jpg"); }},
        {"RenameByPathOffIt", onCard,
         [](UndoMatrix& f) {
             // Keep lies off the card, so the rename by path leaves the volume.
             std::filesystem::create_directories(f.Path("Keep"));
             f.Rename("p2.jpg", f.Path("Keep/p2.jpg"));
         }},
        {"DeleteBackOntoANameTakenSince", onCard, [](UndoMatrix& f) { f.Delete({"p1.jpg"}); },
         [](UndoMatrix& f) { f.Folder("card/DCIM", {"p1.jpg"}); }, nullptr,
         [](UndoMatrix& f) {
             EXPECT_EQ(f.Content("card/DCIM/p1.jpg"), f.before.at("card/DCIM/p1.jpg"));
             // On a volume the trash is the per-user .Trash-uid folder at its root, not the data
             // directory's trash.
             const std::string trash = "card/.Trash-" + std::to_string(getuid()) + "/files";
             const auto trashed = f.Entries(f.Path(trash));
             ASSERT_EQ(trashed.size(), 1u);
             EXPECT_EQ(f.Content(trash + "/" + trashed.front()), f.after.at("card/DCIM/p1.jpg"));
         }},
        {"MoveBackOntoANameTakenSince",
         on([](UndoMatrix& f) {
             f.Folder("card/DCIM", {"p1.jpg", "p2.jpg"});
             f.Folder("Keep", {});
             f.Show(f.S, "card/DCIM");
             f.Show(f.T, "Keep");
         }),
         [](UndoMatrix& f) { f.Drop(taMove, {"p1.jpg"}); }, [](UndoMatrix& f) { f.Folder("card/DCIM", {"P1.JPG"}); },
         nullptr,
         [](UndoMatrix& f) {
             // Where letter case is ignored, P1.JPG took p1.jpg's name and goes to the trash.
             const bool took = f.CardKind().ignoresLetterCase;
             EXPECT_EQ(f.Content("card/DCIM/p1.jpg"), f.before.at("card/DCIM/p1.jpg"));
             const auto names = f.Entries(f.Path("card/DCIM"));
             // If case is ignored, P1.JPG was trashed: there are 0 in the folder and 1 in the
             // trash. Otherwise P1.JPG stays: there is 1 in the folder and an empty trash.
             EXPECT_EQ(std::count(names.begin(), names.end(), "P1.JPG"), took ? 0 : 1);
             EXPECT_EQ(f.Entries(f.Path("card/.Trash-" + std::to_string(getuid()) + "/files")).size(), took ? 1u : 0u);
         }},
    };
}
// Each call builds its own vector, and the lambdas capture the type by value, so the
// instantiations share no state.
INSTANTIATE_TEST_SUITE_P(Ext4Volume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Ext4)), Name);
INSTANTIATE_TEST_SUITE_P(XfsVolume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Xfs)), Name);
INSTANTIATE_TEST_SUITE_P(BtrfsVolume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Btrfs)), Name);
INSTANTIATE_TEST_SUITE_P(TmpfsVolume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Tmpfs)), Name);
INSTANTIATE_TEST_SUITE_P(ExFatVolume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::ExFat)), Name);
INSTANTIATE_TEST_SUITE_P(FatVolume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Fat)), Name);
INSTANTIATE_TEST_SUITE_P(NtfsVolume, UndoMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Ntfs)), Name);

// Drops, a rename and a delete, taken back in reverse order and done again in order.
using UndoSequence = UndoFixture;

TEST_F(UndoSequence, TakesBackEachOperationInReverseOrderAndDoesThemAgain)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"});
    Folder("Keep", {"p4.jpg"});
    Show(S, "Inbox");
    Show(T, "Keep");
    TakeInventory();
    // states[0] is the start, and each operation appends one more state, giving five in all.
    std::vector<FolderState> states{FilesInFolders()};
    const std::function<void()> operations[] = {
        [&] { Drop(taMove, {"p1.jpg"}); },
        [&] { Drop(taCopy, {"p2.jpg", "p4.jpg"}); },
        [&] { Rename("p3.jpg", "p2.jpg"); },
        [&] { Delete({"p2.jpg"}); },
    };
    for (const auto& operation : operations) {
        operation();
        states.push_back(FilesInFolders());
        // Each operation must change something, or an undo landing on the wrong state could not be
        // told apart.
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    // i runs from 4 down to 1, and undo number i must give states[i - 1].
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        Undo();
        EXPECT_EQ(FilesInFolders(), states[i - 1]) << "undo " << i;
        ExpectAllKept();
    }
    // With nothing left to undo, the folders stay at the start, and the four redos below still
    // apply in order.
    Undo();  // nothing left to take back
    EXPECT_EQ(FilesInFolders(), states.front());
    for (std::size_t i = 1; i < states.size(); ++i) {
        Redo();
        EXPECT_EQ(FilesInFolders(), states[i]) << "redo " << i;
        ExpectAllKept();
    }
    // gtest builds the message only when the expectation fails, so front() is read only when
    // reports_ is not empty.
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(UndoSequence, ANewOperationAfterTwoUndosLeavesNothingToRedo)
{
    Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
    Folder("Keep", {});
    Show(S, "Inbox");
    Show(T, "Keep");
    const FolderState start = FilesInFolders();
    Drop(taMove, {"p1.jpg"});
    Drop(taMove, {"p2.jpg"});
    Undo();
    Undo();
    ASSERT_EQ(FilesInFolders(), start);
    // A new operation after undos makes the two undone moves impossible to redo.
    Delete({"p3.jpg"});
    const FolderState deleted = FilesInFolders();

    Redo();
    EXPECT_EQ(FilesInFolders(), deleted);
    EXPECT_EQ(FileOperationHistory().RedoCount(), 0u);
    Undo();
    EXPECT_EQ(FilesInFolders(), start);
    // Only the delete was left in the history, so this undo changes nothing.
    Undo();
    EXPECT_EQ(FilesInFolders(), start);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Only the last 1,000 operations are kept: the oldest goes.
TEST_F(UndoSequence, KeepsTheLastThousandOperationsAndNoEmptyOnes)
{
    // Uses a history of its own, not the one the lists share.
    TUndoHistory history;
    // An operation with no transfers is not recorded.
    history.Add({});
    EXPECT_EQ(history.UndoCount(), 0u);
    // i from 0 to 1000 gives 1001 operations, one more than the capacity, so the one for 0.jpg is
    // dropped.
    for (int i = 0; i <= 1000; ++i)
        history.Add({{{FileTransfer::Copied, "/nowhere/a.jpg", "/nowhere/" + std::to_string(i) + ".jpg", {}, {}}}});
    EXPECT_EQ(TUndoHistory::Capacity, 1000u);
    EXPECT_EQ(history.UndoCount(), TUndoHistory::Capacity);
    int undone = 0;
    // Undo returns true until the history is empty, and each undo counts even though its file is
    // missing.
    while (history.Undo())
        ++undone;
    EXPECT_EQ(undone, 1000);
    // None of those files exists: each undo says so, newest first, and the oldest was not kept.
    ASSERT_EQ(reports_.size(), 1000u);
    // The newest, 1000.jpg, is reported first. The last report names 1.jpg, which shows that 0.jpg
    // was not kept.
    EXPECT_NE(reports_.front().find("\"/nowhere/1000.jpg\": it is no longer there"), std::string::npos) << reports_.front();
    EXPECT_NE(reports_.back().find("/nowhere/1.jpg"), std::string::npos) << reports_.back();
    EXPECT_EQ(history.RedoCount(), 0u);  // nothing was taken back, so nothing can be done again
}

TEST(FileIdentity, LeavesOutInodesThatDoNotLast)
{
    // In field order: device 1, inode 10, size 500, a modification time, and inodeLasts.
    const FileIdentity kept{1, 10, 500, {1622548801, 700000000}, true};
    FileIdentity renumbered = kept;
    renumbered.inode = 11;
    // A different inode counts while inodeLasts is true. Once it is false, the inode is ignored by
    // both IsSameFile and ==.
    EXPECT_FALSE(renumbered.IsSameFile(kept));
    renumbered.inodeLasts = false;
    EXPECT_TRUE(renumbered.IsSameFile(kept));
    EXPECT_EQ(renumbered, kept);
    FileIdentity edited = renumbered;
    edited.size = 501;
    EXPECT_FALSE(edited.IsSameFile(kept));
    edited = kept;
    edited.modified.tv_nsec = 0;
    // Changing only the nanoseconds keeps IsSameFile true, but == still sees the difference.
    EXPECT_TRUE(edited.IsSameFile(kept));
    EXPECT_FALSE(edited == kept);
    FileIdentity elsewhere = kept;
    elsewhere.device = 2;
    EXPECT_FALSE(elsewhere.IsSameFile(kept));
}

}  // namespace
