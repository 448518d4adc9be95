/*
 * Builds one table of fault cases per volume type and runs it through the FaultMatrix fixture.
 * Each case has five parts, in order: an arrange step, an act step, a text passed in the fourth
 * place (nullptr, "same file" or the read-only message), and a check. Every arrange step is
 * wrapped by `on`, which mounts the card first and dates every photo afterwards. Two
 * function-local statics carry state from the earlier steps of a case to its check: `DatesBefore`
 * holds the dates and `DeletedPhoto` holds the deleted bytes.
 */
#include <fcntl.h>

#include "tests/FaultMatrix.h"

// Every command of the lists between the disk and a volume of each kind photographers use, and within
// it, with the fault matrix's inventory: no photo is lost, nothing is left behind, and both lists show
// what is on disk. Cards (exFAT, FAT) and NTFS drives are mounted through FUSE, as desktops do; those
// have no atomic no-replace rename and no hard links, and cards ignore letter case, store no modes
// and keep coarse times.
namespace {

using NameList = FaultMatrix::NameList;

// The read-only cases pass this text in the fourth place. Because it is a namespace-scope string,
// its c_str() pointer stays valid for as long as the case table is used.
const std::string kReadOnly = std::strerror(EROFS);

// The card's own trash folder, relative to the scratch folder and named by user id; uid 1000, for
// example, gives "card/.Trash-1000/files".
std::string CardTrash()
{
    return "card/.Trash-" + std::to_string(getuid()) + "/files";
}

timespec ModifiedAt(const std::string& path)
{
    // Nanosecond modification time. If stat fails, the failure is recorded and a zeroed timespec
    // is returned.
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mtim;
}

// The date of every photo before the command, by its path under the scratch folder.
std::map<std::string, timespec>& DatesBefore()
{
    // Filled by DateEveryPhoto at the end of arranging and read by ExpectDateKept in the check of
    // the same case.
    static std::map<std::string, timespec> dates;
    return dates;
}

// Dates years back, at odd seconds and between them, so that a date the volume or a step of the
// command made up ("now") or rounded the wrong way shows.
void DateEveryPhoto(FaultMatrix& f)
{
    // Cleared so that dates from the previous case cannot satisfy a lookup in this one.
    DatesBefore().clear();
    long second = 1622548801;  // 2021-06-01
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.Path(""))) {
        // Only files are dated; folders, including the card trash, keep their times.
        if (!entry.is_regular_file())
            continue;
        // Access and modification times are set to the same instant, 0.7 s past the second, so
        // rounding down and rounding up give different results.
        const timespec times[2] = {{second, 700000000}, {second, 700000000}};
        if (utimensat(AT_FDCWD, entry.path().c_str(), times, 0) != 0)
            EXPECT_EQ(errno, EROFS) << entry.path();  // a read-only card keeps its dates
        // Steps of 3 s keep every photo's date distinct and alternate odd and even seconds. With 2
        // s FAT rounding, every other photo therefore loses a second.
        second += 3;
        // The date is read back rather than taken from the request, so a card that rounded on
        // writing, or a read-only one that refused, sets the baseline.
        DatesBefore()[entry.path().string()] = ModifiedAt(entry.path());
    }
}

// The photo's date is the original's, as exactly as the volume keeps dates: cards round down to
// 1 s (exFAT) or 2 s (FAT); the others keep it to the nanosecond (NTFS: to 100 ns).
void ExpectDateKept(FaultMatrix& f, const std::string& original, const std::string& copy)
{
    // Asserting first prevents the lookup below from inventing a zero date for a path that was
    // never dated.
    ASSERT_EQ(DatesBefore().count(f.Path(original)), 1u) << original;
    const timespec from = DatesBefore()[f.Path(original)];
    const timespec to = ModifiedAt(f.Path(copy));
    // Nanoseconds by which the copy is older than the original; the value is negative when the
    // copy is newer.
    const long long difference = (from.tv_sec - to.tv_sec) * 1000000000LL + (from.tv_nsec - to.tv_nsec);
    const int resolution = f.CardKind().timeResolutionSeconds;
    EXPECT_GE(difference, 0) << copy;
    // For example, on exFAT (resolution 1) a disk original at x.7 s copied onto the card as x.0 s
    // gives 700000000, which is below 1e9 and passes. Volumes with resolution 0 must agree to
    // within 1000 ns, which covers NTFS's 100 ns.
    EXPECT_LT(difference, resolution > 0 ? resolution * 1000000000LL : 1000) << copy;
}

std::string CommandOutput(const std::string& command)
{
    // Runs the command through the shell and returns its standard output; stderr is included only
    // when the command redirects it. If popen fails, the output is empty.
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (!pipe)
        return output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    return output;
}

// Holds the photo's bytes from the act step of DeleteAndRestoreWithTrashCli until its check
// compares the restored file.
std::string& DeletedPhoto()
{
    static std::string content;
    return content;
}

std::vector<FaultCase> CasesOn(FileSystemType type)
{
    // Wraps an arrange step. The card of this type is mounted before arranging, and dating comes
    // after it, so that files the arrange step wrote are dated too.
    auto on = [type](std::function<void(FaultMatrix&)> arrange) {
        return [type, arrange](FaultMatrix& f) {
            f.Card(type);
            // Nothing is arranged once mounting the card skipped the test or failed fatally.
            if (f.IsSkipped() || f.HasFatalFailure())
                return;
            arrange(f);
            DateEveryPhoto(f);
        };
    };
    auto fromDiskToCard = on([](FaultMatrix& f) {
        f.Folder("Inbox", {"p1.jpg", "p2.jpg", "p3.jpg"});
        f.Folder("card/DCIM", {"z.jpg"});
        f.Show(f.S, "Inbox");
        f.Show(f.T, "card/DCIM");
    });
    auto fromCardToDisk = on([](FaultMatrix& f) {
        f.Folder("card/DCIM", {"p1.jpg", "p2.jpg", "p3.jpg"});
        f.Folder("Keep", {"z.jpg"});
        f.Show(f.S, "card/DCIM");
        f.Show(f.T, "Keep");
    });
    auto withinCard = on([](FaultMatrix& f) {
        f.Folder("card/DCIM", {"p1.jpg", "p2.jpg", "p3.jpg"});
        f.Folder("card/Keep", {"z.jpg"});
        f.Show(f.S, "card/DCIM");
        f.Show(f.T, "card/Keep");
    });
    auto onCard = on([](FaultMatrix& f) {
        f.Folder("card/DCIM", {"IMG_0002.JPG", "IMG_0003.JPG", "p1.jpg", "p2.jpg"});
        f.Show(f.S, "card/DCIM");
    });
    // Builds a check in which every name is at the destination and stays at the source only when
    // copying. A copy must match the source's bytes, and every arrival keeps its date.
    auto arrived = [](const std::string& from, const std::string& to, const NameList& names, bool moved) {
        return [from, to, names, moved](FaultMatrix& f) {
            for (const std::string& name : names) {
                EXPECT_TRUE(f.IsIn(to + "/" + name)) << name;
                EXPECT_EQ(f.IsIn(from + "/" + name), !moved) << name;
                if (!moved)
                    EXPECT_EQ(f.Read(f.Path(to + "/" + name)), f.Read(f.Path(from + "/" + name)));
                // After a move the source is gone, but its date is still recorded under the
                // original path.
                ExpectDateKept(f, from + "/" + name, to + "/" + name);
            }
        };
    };

    return {
        {"MoveOntoIt", fromDiskToCard, [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p3.jpg"}); }, nullptr,
         arrived("Inbox", "card/DCIM", {"p1.jpg", "p3.jpg"}, true)},
        {"CopyOntoIt", fromDiskToCard, [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, nullptr,
         arrived("Inbox", "card/DCIM", {"p1.jpg", "p2.jpg"}, false)},
        {"MoveOffIt", fromCardToDisk, [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}); }, nullptr,
         arrived("card/DCIM", "Keep", {"p1.jpg", "p2.jpg"}, true)},
        {"CopyOffIt", fromCardToDisk, [](FaultMatrix& f) { f.Drop(taCopy, {"p2.jpg", "p3.jpg"}); }, nullptr,
         arrived("card/DCIM", "Keep", {"p2.jpg", "p3.jpg"}, false)},
        {"MoveWithinIt", withinCard, [](FaultMatrix& f) { f.Drop(taMove, {"p1.jpg", "p2.jpg"}); }, nullptr,
         arrived("card/DCIM", "card/Keep", {"p1.jpg", "p2.jpg"}, true)},
        {"CopyWithinIt", withinCard, [](FaultMatrix& f) { f.Drop(taCopy, {"p3.jpg"}); }, nullptr,
         arrived("card/DCIM", "card/Keep", {"p3.jpg"}, false)},
        {"ReplaceOnIt",  // the replaced photo goes to the card's own trash
         on([](FaultMatrix& f) {
             f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
             f.Folder("card/DCIM", {"p1.jpg"});
             f.Show(f.S, "Inbox");
             f.Show(f.T, "card/DCIM");
         }),
         [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, nullptr,
         [](FaultMatrix& f) {
             // The replaced p1.jpg is in the card trash, and the card's p1.jpg now holds the Inbox
             // photo.
             EXPECT_EQ(f.Entries(f.Path(CardTrash())), NameList{"p1.jpg"});
             EXPECT_EQ(f.Read(f.Path("card/DCIM/p1.jpg")), f.Read(f.Path("Inbox/p1.jpg")));
         }},
        {"ReplaceOneDifferingInCase",  // a card takes img_0001.jpg for IMG_0001.JPG: a replacement there
         on([](FaultMatrix& f) {
             f.Folder("Inbox", {"img_0001.jpg"});
             f.Folder("card/DCIM", {"IMG_0001.JPG", "IMG_0002.JPG"});
             f.Show(f.S, "Inbox");
             f.Show(f.T, "card/DCIM");
         }),
         [](FaultMatrix& f) { f.Drop(taMove, {"img_0001.jpg"}); }, nullptr,
         [](FaultMatrix& f) {
             // On a card that ignores case, the dropped name replaces IMG_0001.JPG, which goes to
             // the trash. Elsewhere, all three names coexist.
             if (f.CardKind().ignoresLetterCase) {
                 EXPECT_EQ(f.Entries(f.Path("card/DCIM")), (NameList{"IMG_0002.JPG", "img_0001.jpg"}));
                 EXPECT_EQ(f.Entries(f.Path(CardTrash())), NameList{"IMG_0001.JPG"});
             } else {
                 EXPECT_EQ(f.Entries(f.Path("card/DCIM")), (NameList{"IMG_0001.JPG", "IMG_0002.JPG", "img_0001.jpg"}));
             }
         }},
        {"DeleteAndRestoreWithTrashCli", onCard,
         [](FaultMatrix& f) {
             DeletedPhoto() = f.Read(f.Path("card/DCIM/p1.jpg"));
             f.Delete({"p1.jpg"});
         },
         nullptr,
         [](FaultMatrix& f) {
             EXPECT_FALSE(f.IsIn("card/DCIM/p1.jpg"));
             // The deletion itself was already checked above; only the restore part is skipped
             // when trash-cli is missing.
             if (system("command -v trash-list >/dev/null 2>&1 && command -v trash-restore >/dev/null 2>&1") != 0)
                 GTEST_SKIP() << "trash-cli is not installed";
             // Points trash-cli at the scratch data folder, so that it uses the fixture's home
             // trash rather than the user's.
             const std::string environment = "XDG_DATA_HOME='" + f.Path("data") + "' ";
             const std::string listed = CommandOutput(environment + "trash-list 2>&1");
             // trash-list must find the card trash and show the photo's original path.
             EXPECT_NE(listed.find(f.Path("card/DCIM/p1.jpg")), std::string::npos) << listed;
             const std::string folder = f.Path("card/DCIM");
             // Runs from the card folder with that folder as the argument; "echo 0" picks the
             // first entry offered, and the command must exit with 0.
             ASSERT_EQ(system(("cd '" + folder + "' && echo 0 | " + environment + "trash-restore '" + folder
                               + "' >/dev/null 2>&1")
                                  .c_str()),
                       0);
             EXPECT_EQ(f.Read(f.Path("card/DCIM/p1.jpg")), DeletedPhoto());
             // Restoring moves the photo out of the card trash, leaving its files folder empty.
             EXPECT_EQ(f.Entries(f.Path(CardTrash())), NameList{});
         }},
        {"RenameInPlace", onCard, [](FaultMatrix& f) { f.Rename("p1.jpg", "p9.jpg"); }, nullptr,
         [](FaultMatrix& f) { EXPECT_TRUE(f.IsIn("card/DCIM/p9.jpg")); }},
        {"RenameInPlaceOntoAnother", onCard, [](FaultMatrix& f) { f.Rename("p1.jpg", "p2.jpg"); }, nullptr,
         [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path(CardTrash())), NameList{"p2.jpg"}); }},
        {"RenameOnlyTheLetterCase", onCard, [](FaultMatrix& f) { f.Rename("IMG_0002.JPG", "img_0002.jpg"); },
         nullptr,
         [](FaultMatrix& f) {
             EXPECT_EQ(f.Entries(f.Path("card/DCIM")), (NameList{"IMG_0003.JPG", "img_0002.jpg", "p1.jpg", "p2.jpg"}));
             // The source list's current entry follows the renamed photo.
             EXPECT_EQ(f.S->Items()[f.S->ItemIndex()], "img_0002.jpg");
         }},
        {"RenameByPathOntoIt",
         on([](FaultMatrix& f) {
             f.Folder("Inbox", {"p1.jpg", "p2.jpg"});
             f.Folder("card/DCIM", {});
             f.Show(f.S, "Inbox");
         }),
         [](FaultMatrix& f) { f.Rename("p1.jpg", f.Path("card/DCIM/p1.jpg")); }, nullptr,
         arrived("Inbox", "card/DCIM", {"p1.jpg"}, true)},
        {"RenameByPathOffIt", onCard,
         [](FaultMatrix& f) {
             std::filesystem::create_directories(f.Path("Keep"));
             f.Rename("p2.jpg", f.Path("Keep/p2.jpg"));
         },
         nullptr, arrived("card/DCIM", "Keep", {"p2.jpg"}, true)},
        {"CopyOntoItselfThroughAnotherSpelling",  // "DCIM" and "dcim" are one folder on a card
         on([](FaultMatrix& f) {
             f.Folder("card/DCIM", {"p1.jpg", "p2.jpg"});
             f.Show(f.S, "card/DCIM");
             // On a case-ignoring card, the target shows the same folder under another spelling,
             // so the drop copies files onto themselves.
             f.Show(f.T, f.CardKind().ignoresLetterCase ? "card/dcim" : "card/DCIM");
         }),
         [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg", "p2.jpg"}); }, "same file",
         [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path("card/DCIM")), (NameList{"p1.jpg", "p2.jpg"})); }},
        {"DeleteOnItReadOnly",
         on([](FaultMatrix& f) {
             f.Folder("card/DCIM", {"p1.jpg", "p2.jpg"});
             // The card is made read-only before the list is shown, so the list reads the already
             // read-only folder.
             f.MakeCardReadOnly();
             f.Show(f.S, "card/DCIM");
         }),
         [](FaultMatrix& f) { f.Delete({"p1.jpg"}); }, kReadOnly.c_str(),
         [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path("card/DCIM")), (NameList{"p1.jpg", "p2.jpg"})); }},
        {"CopyOntoItReadOnly",
         on([](FaultMatrix& f) {
             f.Folder("Inbox", {"p1.jpg"});
             f.Folder("card/DCIM", {"p2.jpg"});
             f.MakeCardReadOnly();
             f.Show(f.S, "Inbox");
             f.Show(f.T, "card/DCIM");
         }),
         [](FaultMatrix& f) { f.Drop(taCopy, {"p1.jpg"}); }, kReadOnly.c_str(),
         [](FaultMatrix& f) { EXPECT_EQ(f.Entries(f.Path("card/DCIM")), NameList{"p2.jpg"}); }},
    };
}

}  // namespace

// Each volume type instantiates the same case table, and CaseName gives each test its name.
INSTANTIATE_TEST_SUITE_P(Ext4Volume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Ext4)), CaseName);
INSTANTIATE_TEST_SUITE_P(XfsVolume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Xfs)), CaseName);
INSTANTIATE_TEST_SUITE_P(BtrfsVolume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Btrfs)), CaseName);
INSTANTIATE_TEST_SUITE_P(TmpfsVolume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Tmpfs)), CaseName);
INSTANTIATE_TEST_SUITE_P(ExFatVolume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::ExFat)), CaseName);
INSTANTIATE_TEST_SUITE_P(FatVolume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Fat)), CaseName);
INSTANTIATE_TEST_SUITE_P(NtfsVolume, FaultMatrix, ::testing::ValuesIn(CasesOn(FileSystemType::Ntfs)), CaseName);
