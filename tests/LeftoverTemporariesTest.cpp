/*
 * Tests TidyLeftovers on one entry per case in a folder: hidden copies named after a file plus a
 * six-character suffix, and kept files whose name adds a tagged six-character suffix to the name
 * they belong under. Each case makes its entry before or after a cutoff, writes IMG_1.JPG, tidies
 * with that cutoff and checks the entry's fate. Per the expected fates, an old copy is removed, an
 * old kept file goes back under its own name, or into the home trash with a .trashinfo record when
 * that name is taken; new entries, folders, links and near-miss names stay where they are.
 */
#include <chrono>
#include <thread>

#include "platform/shell/LeftoverTemporaries.h"
#include "tests/FileOperationFixture.h"

namespace {

enum class Kind { File, Folder, Link };
enum class Fate { Removed, Kept, PutBack, Trashed };

struct LeftoverCase {
    const char* id;
    const char* name;
    Kind kind;
    bool old;       // made before the cutoff
    Fate fate;
    const char* ownName = nullptr;  // for a kept file: the name it belongs under
    // A file already occupies ownName before tidying, so the kept file cannot be put back there.
    bool ownNameTaken = false;
};

class TidyLeftoversTest : public FileOperationFixture, public ::testing::WithParamInterface<LeftoverCase> {
protected:
    // File contents are "content of " plus the name, so later checks can tell where each file
    // ended up. A link points at the relative name IMG_1.JPG, which resolves inside the folder
    // once the test writes that file.
    void Make(const LeftoverCase& c)
    {
        const std::string path = Path("folder/") + c.name;
        std::filesystem::create_directories(Path("folder"));
        switch (c.kind) {
        case Kind::File: Write(path, std::string("content of ") + c.name); break;
        case Kind::Folder: std::filesystem::create_directory(path); break;
        case Kind::Link: std::filesystem::create_symlink("IMG_1.JPG", path); break;
        }
        if (c.ownNameTaken)
            Write(Path("folder/") + c.ownName, "the photo now at that name");
    }
};

// Files are stamped with a clock that may lag the fine one by a tick; a cutoff taken between two
// pauses lies after everything made before and before everything made after.
timespec CutoffBetweenPauses()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    timespec cutoff {};
    // The cutoff is taken from the realtime clock, the same clock file times are stamped with.
    clock_gettime(CLOCK_REALTIME, &cutoff);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return cutoff;
}

}  // namespace

TEST_P(TidyLeftoversTest, RemovesOnlyOldCopiesBeingWrittenAndPutsBackOldKeptFiles)
{
    const LeftoverCase& c = GetParam();
    // Old entries are made before the cutoff and new ones after, so only age decides between the
    // Removed and Kept cases that share a name.
    if (c.old)
        Make(c);
    const timespec cutoff = CutoffBetweenPauses();
    if (!c.old)
        Make(c);
    // IMG_1.JPG is always written after the cutoff, and its content is checked to be unchanged
    // whatever else was tidied, including a link to it.
    Write(Path("folder/IMG_1.JPG"), "a photo");

    TidyLeftovers(Path("folder"), cutoff);

    const std::string path = Path("folder/") + c.name;
    EXPECT_EQ(Read(Path("folder/IMG_1.JPG")), "a photo");
    switch (c.fate) {
    case Fate::Removed: EXPECT_FALSE(Exists(path)); break;
    case Fate::Kept: EXPECT_TRUE(Exists(path)); break;
    case Fate::PutBack:
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(Read(Path("folder/") + c.ownName), std::string("content of ") + c.name);
        break;
    case Fate::Trashed: {
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(Read(Path("folder/") + c.ownName), "the photo now at that name");
        // The trash holds the kept file under its own name, not the leftover's name, and the
        // record's Path= line gives the path of that own name in the folder.
        EXPECT_EQ(Read(HomeTrash() + "/files/" + c.ownName), std::string("content of ") + c.name);
        const std::string record = Read(HomeTrash() + "/info/" + c.ownName + ".trashinfo");
        EXPECT_NE(record.find("Path=" + Path("folder/") + c.ownName + "\n"), std::string::npos) << record;
        break;
    }
    }
}

// Each case's id becomes its test name. Only the six-letter, letter-or-digit suffix of a hidden
// file with a name before it, and nothing after, counts as a copy; five or seven letters, an
// underscore, a missing dot or name, or anything after the suffix leave the file alone.
INSTANTIATE_TEST_SUITE_P(
    Names, TidyLeftoversTest,
    ::testing::Values(
        LeftoverCase{"OldCopy", ".IMG_1.JPG.ab12Cd", Kind::File, true, Fate::Removed},
        LeftoverCase{"OldCopyOfAShortName", ".a.ZZ99zz", Kind::File, true, Fate::Removed},
        LeftoverCase{"NewCopy", ".IMG_1.JPG.ab12Cd", Kind::File, false, Fate::Kept},
        LeftoverCase{"FiveLetterSuffix", ".IMG_1.JPG.ab12C", Kind::File, true, Fate::Kept},
        LeftoverCase{"SevenLetterSuffix", ".IMG_1.JPG.ab12Cde", Kind::File, true, Fate::Kept},
        LeftoverCase{"SuffixWithAnUnderscore", ".IMG_1.JPG.ab_2Cd", Kind::File, true, Fate::Kept},
        LeftoverCase{"NotHidden", "IMG_1.JPG.ab12Cd", Kind::File, true, Fate::Kept},
        LeftoverCase{"NoName", ".ab12Cd", Kind::File, true, Fate::Kept},
        LeftoverCase{"MoreAfterTheSuffix", ".IMG_1.JPG.ab12Cd.x", Kind::File, true, Fate::Kept},
        LeftoverCase{"AnotherProgramsHiddenFile", ".directory", Kind::File, true, Fate::Kept},
        LeftoverCase{"FolderNamedLikeACopy", ".IMG_2.JPG.ab12Cd", Kind::Folder, true, Fate::Kept},
        LeftoverCase{"LinkNamedLikeACopy", ".IMG_3.JPG.ab12Cd", Kind::Link, true, Fate::Kept},
        LeftoverCase{"OldKeptFile", "IMG_4.JPG.picsift-ab12Cd", Kind::File, true, Fate::PutBack, "IMG_4.JPG"},
        LeftoverCase{"OldKeptFileWhoseNameIsTaken", "IMG_5.JPG.picsift-ab12Cd", Kind::File, true, Fate::Trashed,
                     "IMG_5.JPG", true},
        LeftoverCase{"NewKeptFile", "IMG_6.JPG.picsift-ab12Cd", Kind::File, false, Fate::Kept},
        LeftoverCase{"KeptFileLookAlike", "IMG_7.JPG.picsift-ab12", Kind::File, true, Fate::Kept},
        LeftoverCase{"LinkNamedLikeAKeptFile", "IMG_8.JPG.picsift-ab12Cd", Kind::Link, true, Fate::Kept}),
    [](const auto& info) { return std::string(info.param.id); });
