#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/shell/ShellFileOperation.h"
#include "tests/FileOperationFixture.h"

// Which files of a folder go with a photo, and in what order the shell operation takes them. What
// the commands do with pairs, on real folders and with every file accounted for, is in the fault
// matrix.
namespace {

using Names = std::vector<std::string>;

class CompanionFilesTest : public FileOperationFixture {
protected:
    void SetUp() override
    {
        FileOperationFixture::SetUp();
        std::filesystem::create_directories(Path("src"));
        std::filesystem::create_directories(Path("dst"));
        ASSERT_NE(SetCurrentDirectoryA((Path("src") + "/").c_str()), 0);
    }

    // Each file's content is its name, so that a file found elsewhere tells where it came from.
    void Files(const Names& names)
    {
        for (const std::string& name : names)
            Write(Path("src/" + name), name);
    }

    int Run(UINT operation, const Names& names, const std::string& to)
    {
        std::string list;
        for (const auto& name : names)
            list += name + '\0';
        list += '\0';
        SHFILEOPSTRUCT op;
        op.wFunc = operation;
        op.pFrom = list.c_str();
        op.pTo = to.c_str();
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
        return SHFileOperationA(&op);
    }

    // The files that went with photo in a move, in the operation's order.
    Names MovedWith(const std::string& photo)
    {
        EXPECT_EQ(Run(FO_MOVE, {photo}, Path("dst/")), 0) << (reports_.empty() ? "" : reports_.front());
        Names moved;
        for (const FileOperationOutcome& outcome : LastFileOperationOutcomes()) {
            EXPECT_EQ(outcome.result, FileOperationOutcome::Done) << outcome.source;
            if (!outcome.companionOf.empty()) {
                EXPECT_EQ(outcome.companionOf, Path("src/" + photo));
                moved.push_back(FileNameOf(outcome.source));
            }
        }
        return moved;
    }

    static std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename(); }
};

struct NamingCase {
    const char* id;
    Names folder;     // beside src/IMG_1.JPG
    Names companions; // of IMG_1.JPG, in order
};

class CompanionNaming : public CompanionFilesTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(CompanionNaming, FindsExactlyTheCompanionsInNameOrder)
{
    Files({"IMG_1.JPG"});
    Files(GetParam().folder);

    EXPECT_EQ(MovedWith("IMG_1.JPG"), GetParam().companions);

    Names left = GetParam().folder;
    std::erase_if(left, [](const std::string& name) {
        const Names& moved = GetParam().companions;
        return std::find(moved.begin(), moved.end(), name) != moved.end();
    });
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(Path("src")), left);
    for (const std::string& name : GetParam().companions)
        EXPECT_EQ(Read(Path("dst/" + name)), name);
}

const NamingCase kNamingCases[] = {
    {"EveryRawFormat",
     {"IMG_1.cr2", "IMG_1.cr3", "IMG_1.crw", "IMG_1.nef", "IMG_1.nrw", "IMG_1.arw", "IMG_1.srf", "IMG_1.sr2",
      "IMG_1.raf", "IMG_1.orf", "IMG_1.rw2", "IMG_1.pef", "IMG_1.dng", "IMG_1.srw", "IMG_1.x3f", "IMG_1.3fr",
      "IMG_1.iiq", "IMG_1.rwl", "IMG_1.raw"},
     {"IMG_1.3fr", "IMG_1.arw", "IMG_1.cr2", "IMG_1.cr3", "IMG_1.crw", "IMG_1.dng", "IMG_1.iiq", "IMG_1.nef",
      "IMG_1.nrw", "IMG_1.orf", "IMG_1.pef", "IMG_1.raf", "IMG_1.raw", "IMG_1.rw2", "IMG_1.rwl", "IMG_1.sr2",
      "IMG_1.srf", "IMG_1.srw", "IMG_1.x3f"}},
    {"ExtensionInAnyCase", {"IMG_1.CR3", "IMG_1.Nef", "IMG_1.xMp"}, {"IMG_1.CR3", "IMG_1.Nef", "IMG_1.xMp"}},
    {"SidecarsAndThumbnail", {"IMG_1.JPG.xmp", "IMG_1.THM", "IMG_1.xmp"}, {"IMG_1.THM", "IMG_1.xmp", "IMG_1.JPG.xmp"}},
    {"SidecarOfTheFullNameInAnyCase", {"IMG_1.JPG.XMP"}, {"IMG_1.JPG.XMP"}},
    // A photo's full name is followed only by .xmp; the rest of the name must match to the letter.
    {"NamesOfOtherFiles",
     {"IMG_1.JPG.CR3", "IMG_1.jpg.xmp", "img_1.cr3", "IMG_10.CR3", "IMG_1 copy.CR3", "IMG_1.CR3.xmp", "IMG_1.tif",
      "IMG_1", "IMG_1.", "IMG_1.CR3.bak", "XIMG_1.CR3"},
     {}},
    {"None", {"IMG_2.jpg", "IMG_2.CR3"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Names, CompanionNaming, ::testing::ValuesIn(kNamingCases),
                         [](const auto& info) { return std::string(info.param.id); });

// A link or a folder named like a companion may lead anywhere: it stays, and the photo still goes.
TEST_F(CompanionFilesTest, LeavesLinksAndFoldersNamedLikeCompanions)
{
    Files({"IMG_1.JPG", "elsewhere.xmp"});
    ASSERT_EQ(symlink("elsewhere.xmp", Path("src/IMG_1.xmp").c_str()), 0);
    std::filesystem::create_directories(Path("src/IMG_1.CR3"));

    EXPECT_EQ(MovedWith("IMG_1.JPG"), Names{});

    EXPECT_EQ(Entries(Path("src")), (Names{"IMG_1.CR3", "IMG_1.xmp", "elsewhere.xmp"}));
    EXPECT_TRUE(reports_.empty());
}

// Each photo in list order, its companions right after it; each outcome says which photo it goes with.
TEST_F(CompanionFilesTest, OutcomesFollowTheListWithEachPhotoFirst)
{
    Files({"IMG_1.JPG", "IMG_1.CR3", "IMG_1.JPG.xmp", "IMG_2.jpg", "IMG_2.nef", "IMG_3.jpg"});

    ASSERT_EQ(Run(FO_COPY, {"IMG_2.jpg", "IMG_3.jpg", "IMG_1.JPG"}, Path("dst/")), 0);

    const auto& outcomes = LastFileOperationOutcomes();
    const Names order = {"IMG_2.jpg", "IMG_2.nef", "IMG_3.jpg", "IMG_1.JPG", "IMG_1.CR3", "IMG_1.JPG.xmp"};
    const Names photoOf = {"", "IMG_2.jpg", "", "", "IMG_1.JPG", "IMG_1.JPG"};
    ASSERT_EQ(outcomes.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(outcomes[i].source, Path("src/" + order[i]));
        EXPECT_EQ(outcomes[i].destination, Path("dst/" + order[i]));
        EXPECT_EQ(outcomes[i].companionOf, photoOf[i].empty() ? "" : Path("src/" + photoOf[i]));
        EXPECT_EQ(outcomes[i].result, FileOperationOutcome::Done);
    }
}

// The operation stops at a companion that fails, as at a photo; the outcomes say how far it got.
TEST_F(CompanionFilesTest, AFailingCompanionStopsTheOperationAndIsNamed)
{
    Files({"IMG_1.JPG", "IMG_1.CR3", "IMG_1.xmp", "IMG_2.jpg"});
    std::filesystem::create_directories(Path("dst/IMG_1.CR3"));

    EXPECT_EQ(Run(FO_MOVE, {"IMG_1.JPG", "IMG_2.jpg"}, Path("dst/")), EISDIR);

    const auto& outcomes = LastFileOperationOutcomes();
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].result, FileOperationOutcome::Done);
    EXPECT_EQ(outcomes[1].result, FileOperationOutcome::Failed);
    EXPECT_EQ(outcomes[1].source, Path("src/IMG_1.CR3"));
    EXPECT_EQ(outcomes[2].result, FileOperationOutcome::NotRun);
    EXPECT_EQ(outcomes[3].result, FileOperationOutcome::NotRun);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_.front().find("\"" + Path("src/IMG_1.CR3") + "\" to \"" + Path("dst/IMG_1.CR3") + "\""),
              std::string::npos)
        << reports_.front();
    EXPECT_EQ(Entries(Path("src")), (Names{"IMG_1.CR3", "IMG_1.xmp", "IMG_2.jpg"}));
}

// Named in the list as well (a list may show a name it no longer matches until it is read again), a
// companion is moved once, not a second time as a file that is gone.
TEST_F(CompanionFilesTest, ACompanionAlsoNamedInTheListMovesOnce)
{
    Files({"IMG_1.JPG", "IMG_1.xmp"});

    ASSERT_EQ(Run(FO_MOVE, {"IMG_1.JPG", "IMG_1.xmp"}, Path("dst/")), 0);

    EXPECT_EQ(LastFileOperationOutcomes().size(), 2u);
    EXPECT_EQ(Entries(Path("dst")), (Names{"IMG_1.JPG", "IMG_1.xmp"}));
    EXPECT_TRUE(reports_.empty());
}

// A rename onto a companion's own name: the photo takes the name and the companion that had it goes
// to the trash, as any file a rename replaces, instead of being renamed after the photo took its place.
TEST_F(CompanionFilesTest, ARenameOntoACompanionsNameTrashesThatCompanion)
{
    Files({"IMG_1.JPG", "IMG_1.JPG.xmp", "IMG_1.CR3"});

    ASSERT_EQ(Run(FO_RENAME, {"IMG_1.JPG"}, Path("src/IMG_1.JPG.xmp")), 0);

    EXPECT_EQ(Read(Path("src/IMG_1.JPG.xmp")), "IMG_1.JPG");
    EXPECT_EQ(Read(Path("src/IMG_1.JPG.CR3")), "IMG_1.CR3");
    EXPECT_EQ(Entries(Path("src")), (Names{"IMG_1.JPG.CR3", "IMG_1.JPG.xmp"}));
    EXPECT_EQ(Read(HomeTrash() + "/files/IMG_1.JPG.xmp"), "IMG_1.JPG.xmp");
}

}  // namespace
