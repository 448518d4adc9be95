#pragma once
#include <QCryptographicHash>
#include <QTest>

#include <chrono>
#include <climits>
#include <fnmatch.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <sys/mount.h>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Edit.h"
#include "tests/support/LoopFileSystem.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PaneFixture.h"
#include "windows/rename.h"

// Drops, deletes and renames started from the lists, each against a fault of the disk or of the
// folders. Whatever happens, every photo is found again (in a folder or in a trash, with its record)
// and each list shows exactly the names in its folder.
class FaultMatrix;

struct FaultCase {
    const char* id;
    std::function<void(FaultMatrix&)> arrange;  // folders, lists and the fault, before the inventory
    std::function<void(FaultMatrix&)> act;
    const char* reportSays;  // nullptr: nothing is reported; else the first report contains it
    std::function<void(FaultMatrix&)> check = nullptr;  // where this case must have put things
    bool needsRoot = false;  // mounts a filesystem of its own
};

// Two panes over scratch folders, with the commands as a user gives them and the inventory of every
// file there: the tables of cases derive from it.
class FaultFixture : public PaneFixture {
public:
    using NameList = std::vector<std::string>;
    using FileOperationFixture::Entries;
    using FileOperationFixture::HomeTrash;
    using FileOperationFixture::Path;
    using FileOperationFixture::Read;
    using FileOperationFixture::reports_;
    using FileOperationFixture::Write;

    // Photos of distinct content, so that each one's checksum names it alone.
    void Folder(const std::string& folder, const NameList& names)
    {
        std::filesystem::create_directories(Path(folder));
        for (const std::string& name : names)
            Photo(folder + "/" + name, 32, 24, 0x102030u + 0x050301u * static_cast<std::uint32_t>(++photos_));
    }

    // Files of distinct content that are no photos: RAWs, sidecars, anything else beside them.
    void Files(const std::string& folder, const NameList& names)
    {
        for (const std::string& name : names)
            Write(Path(folder + "/" + name), "file " + std::to_string(++photos_) + ": " + name);
    }

    // A photo-like picture larger than a 256 KB volume.
    void LargePhoto(const std::string& relative)
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        const auto jpeg = MakeJpeg({.width = 900, .height = 700, .quality = 95});
        ASSERT_GT(jpeg.size(), 256u * 1024);
        WriteBytes(Path(relative), jpeg);
    }

    void Show(TDDListBox* list, const std::string& folder) { list->SetDirectory(Path(folder)); }

    void Mount(const std::string& relative, const std::string& size = "4m")
    {
        ASSERT_TRUE(MountTmpfs(relative, size)) << "cannot mount a tmpfs at " << relative;
    }

    // An empty volume of this kind at Path("card"). The volume is made once for all the cases of a
    // suite and emptied for each; without root or the tools for it, the case skips and says why.
    void Card(FileSystemType type)
    {
        auto& volume = Volumes()[type];
        if (!volume)
            volume = std::make_unique<LoopFileSystem>(type);
        if (volume->Mounted() && volume->ReadOnly())
            volume->Remount(false);
        if (!volume->Mounted())
            GTEST_SKIP() << volume->WhyNot();
        volume->Empty();
        ASSERT_TRUE(BindMount(volume->MountPoint(), "card")) << std::strerror(errno);
        card_ = volume.get();
    }

    const FileSystemKind& CardKind() const { return card_->Kind(); }

    // FUSE drivers cannot take a read-only remount: the volume is mounted afresh, read-only.
    void MakeCardReadOnly()
    {
        UnmountAt("card");
        ASSERT_TRUE(card_->Remount(true)) << card_->WhyNot();
        ASSERT_TRUE(BindMount(card_->MountPoint(), "card")) << std::strerror(errno);
    }

    static void TearDownTestSuite() { Volumes().clear(); }

    void RemountReadOnly(const std::string& relative)
    {
        ASSERT_EQ(mount("none", Path(relative).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }

    // Makes these entries the ones a command acts on: the current entry for one name, the selection
    // (with Auto Show off) for several.
    static void Choose(TDDListBox* list, const NameList& names)
    {
        if (names.size() == 1) {
            list->SetItemIndex(list->Items().IndexOf(names.front()));
            ASSERT_NE(list->ItemIndex(), -1) << names.front();
            return;
        }
        if (!list->MultiSelect())
            list->AutoShowClick(nullptr);
        for (int i = 0; i < list->Items().Count(); ++i)
            list->SetSelected(i, false);
        for (const std::string& name : names) {
            ASSERT_NE(list->Items().IndexOf(name), -1) << name;
            list->SetSelected(list->Items().IndexOf(name), true);
        }
    }

    // S's entries dragged onto T, as the drag facility delivers the drop.
    void Drop(TAction action, const NameList& names) { Drop(action, names, T); }
    void Drop(TAction action, const NameList& names, TDDListBox* target)
    {
        Choose(S, names);
        S->SetAction(action);
        RunReportingErrors([&] { target->DragDrop(S, 0, 0); });
    }

    void Delete(const NameList& names)
    {
        Choose(S, names);
        RunReportingErrors([&] { S->DeleteClick(nullptr); });
    }

    // The rename command with newText typed into its dialog and OK pressed.
    void Rename(const std::string& name, const std::string& newText)
    {
        Choose(S, {name});
        AnswerNextModal([newText](QWidget*) {
            OKRightDlg->Edit1->SetText(newText);
            QTest::mouseClick(OKRightDlg->OKBtn->Widget(PlatformOnly()), Qt::LeftButton);
        });
        RunReportingErrors([&] { S->RenameClick(nullptr); });
    }

    bool IsIn(const std::string& relative) { return Exists(Path(relative)); }

    void TakeInventory() { before_ = Checksums(); }

    // The content of every file in the folders, trashes left out, by path under the scratch folder.
    std::map<std::string, QByteArray> FilesInFolders()
    {
        std::map<std::string, QByteArray> files;
        for (const auto& [checksum, paths] : Checksums())
            for (const std::string& path : paths) {
                const std::string relative = path.substr(Path("").size());
                if (relative.rfind("data/", 0) != 0 && relative.find(".Trash") == std::string::npos)
                    files[relative] = checksum;
            }
        return files;
    }

    // Each trash record has its file (the inventory checks the other way round), and trash-cli lists
    // exactly the records there are: a restored file's record is gone with it.
    void ExpectTrashConsistent()
    {
        std::multiset<std::string> recorded;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(Path(""), error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::filesystem::path path = it->path();
            if (path.extension() != ".trashinfo" || path.parent_path().filename() != "info")
                continue;
            const auto file = path.parent_path().parent_path() / "files" / path.stem();
            EXPECT_TRUE(Exists(file)) << "a record without its file: " << path;
            recorded.insert(OriginalPathIn(path));
        }
        if (system("command -v trash-list >/dev/null 2>&1") != 0)
            return;  // trash-cli is not installed: the records alone are checked
        // trash-list walks the machine's mount table, which the other filesystem tests change as they
        // mount and unmount their volumes; once in many runs it missed a volume then. It is asked again
        // while it differs: a record it cannot list stays unlisted however often it is asked.
        std::multiset<std::string> listed;
        for (int attempt = 0; attempt < 5; ++attempt) {
            listed.clear();
            FILE* pipe = popen(("XDG_DATA_HOME='" + Path("data") + "' trash-list 2>/dev/null").c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            char line[4096];
            while (fgets(line, sizeof line, pipe)) {
                std::string text = line;
                const auto at = text.find(Path(""));
                if (at == std::string::npos)
                    continue;  // another trash of the machine
                text = text.substr(at);
                if (!text.empty() && text.back() == '\n')
                    text.pop_back();
                listed.insert(text);
            }
            pclose(pipe);
            if (listed == recorded)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_EQ(listed, recorded);
    }

    void ExpectEveryPhotoKept()
    {
        const auto after = Checksums();
        for (const auto& [checksum, where] : before_) {
            const auto found = after.find(checksum);
            EXPECT_TRUE(found != after.end() && found->second.size() >= where.size())
                << "lost: the photo that was at " << where.front();
        }
    }

    // Every list with a folder shows each *.jpg name of it once, and nothing else.
    void ExpectListsShowTheirFolders()
    {
        for (const TDDListBox* list : {S, T}) {
            if (list->Directory().empty())
                continue;
            NameList shown = Names(list);
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, JpgNamesIn(list->Directory())) << list->Name() << " shows " << list->Directory();
        }
    }

    void ExpectReport(const char* says)
    {
        if (!says) {
            EXPECT_TRUE(reports_.empty()) << reports_.front();
            return;
        }
        ASSERT_FALSE(reports_.empty()) << "no report; expected one saying " << says;
        EXPECT_NE(reports_.front().find(says), std::string::npos) << reports_.front();
    }

    TDDListBox* S = nullptr;
    TDDListBox* T = nullptr;

protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        S = left_.list;
        T = right_.list;
    }

private:
    // The absolute path a record gives back: Path= decoded, below its volume for a volume's trash.
    std::string OriginalPathIn(const std::filesystem::path& record)
    {
        const std::string content = Read(record);
        const auto start = content.find("\nPath=");
        if (start == std::string::npos)
            return "";
        std::string encoded = content.substr(start + 6, content.find('\n', start + 6) - start - 6);
        std::string path;
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            if (encoded[i] == '%' && i + 2 < encoded.size()) {
                path += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                path += encoded[i];
            }
        }
        if (!path.empty() && path.front() == '/')
            return path;
        auto trash = record.parent_path().parent_path();  // .Trash-UID, or .Trash/UID
        auto top = trash.parent_path();
        if (top.filename() == ".Trash")
            top = top.parent_path();
        return (top / path).string();
    }

    static bool IsTrashFolderName(const std::string& name)
    {
        return name == "Trash" || name.rfind(".Trash-", 0) == 0;
    }

    // TRASH/files/NAME, where TRASH is a home trash, .Trash-UID or .Trash/UID.
    static bool IsInTrash(const std::filesystem::path& file)
    {
        const auto files = file.parent_path();
        const auto trash = files.parent_path();
        return files.filename() == "files"
               && (IsTrashFolderName(trash.filename()) || trash.parent_path().filename() == ".Trash");
    }

    static NameList JpgNamesIn(const std::string& folder)
    {
        NameList names;
        for (const std::string& name : Entries(folder))
            if (fnmatch("*.jpg", name.c_str(), FNM_CASEFOLD) == 0)
                names.push_back(name);
        return names;
    }

    // Checksum of every regular file in the scratch folder, with where it lies. A file counts only
    // in a folder under a visible name or in a trash with its record: a temporary or an orphan in
    // the trash is nowhere a user would look. Any such leftover fails the test.
    std::map<QByteArray, NameList> Checksums()
    {
        std::map<QByteArray, NameList> sums;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(Path(""), error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::filesystem::path path = it->path();
            const std::string name = path.filename();
            if (it->symlink_status().type() != std::filesystem::file_type::regular)
                continue;
            if (path.parent_path().filename() == "info" && Exists(path.parent_path().parent_path() / "files"))
                continue;  // a trash record, checked from its file
            if (IsInTrash(path)) {
                const auto record = path.parent_path().parent_path() / "info" / (name + ".trashinfo");
                EXPECT_TRUE(Exists(record)) << "no record for " << path;
            } else if (name.front() == '.') {
                ADD_FAILURE() << "left behind: " << path;
                continue;
            }
            const std::string content = Read(path);
            sums[QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256)]
                .push_back(path);
        }
        EXPECT_FALSE(error) << error.message();
        return sums;
    }

    static std::map<FileSystemType, std::unique_ptr<LoopFileSystem>>& Volumes()
    {
        static std::map<FileSystemType, std::unique_ptr<LoopFileSystem>> volumes;
        return volumes;
    }

    int photos_ = 0;
    std::map<QByteArray, NameList> before_;
    LoopFileSystem* card_ = nullptr;
};

class FaultMatrix : public FaultFixture, public ::testing::WithParamInterface<FaultCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    return info.param.id;
}

inline void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.id;
}
