#include "platform/runtime/PathNames.h"
#include "platform/shell/ShellFileOperation.h"
#include "tests/FaultMatrix.h"

// RAW+JPEG pairs: a photo's companions (its RAW, its sidecars) go wherever it goes, by the same rules,
// on the home disk, from another filesystem and on a camera card; the lists go on showing the photos
// only. Every case runs in each place.
namespace {

using NameList = FaultMatrix::NameList;
using Step = std::function<void(FaultMatrix&)>;

// Where the pairs lie and where they go.
struct Place {
    const char* label;
    const char* folder;             // the pairs' folder, shown by S
    const char* destination;        // shown by T
    const char* toDestination;      // the destination relative to folder
    const char* trash;              // the trash of folder's filesystem (its files/)
    const char* destinationTrash;   // the trash of destination's filesystem
    Step mount;
};

const Place kPlaces[] = {
    {"", "Inbox", "Keep", "../Keep", "data/Trash/files", "data/Trash/files", nullptr},
    {"FromAnotherFilesystem", "vol/Card", "Keep", "../../Keep", "vol/.Trash-UID/files", "data/Trash/files",
     [](FaultMatrix& f) { f.Mount("vol"); }},
    // A camera card as desktops mount it: no rename flags, no hard links, letter case ignored.
    {"OnAnExFatCard", "card/DCIM", "Keep", "../../Keep", "card/.Trash-UID/files", "data/Trash/files",
     [](FaultMatrix& f) { f.Card(FileSystemType::ExFat); }},
};

std::string WithUid(std::string path)
{
    if (const auto at = path.find("UID"); at != std::string::npos)
        path.replace(at, 3, std::to_string(getuid()));
    return path;
}

const NameList kPhotos = {"IMG_1.JPG", "IMG_2.jpg", "IMG_3.jpg"};
const NameList kCompanionsOf1 = {"IMG_1.CR3", "IMG_1.JPG.xmp"};
const NameList kCompanionsOf2 = {"IMG_2.nef", "IMG_2.xmp"};
const NameList kStrangers = {"IMG_1 copy.CR3", "IMG_1.txt", "IMG_10.CR3"};  // belong to no photo

NameList Joined(std::initializer_list<NameList> lists)
{
    NameList names;
    for (const auto& list : lists)
        names.insert(names.end(), list.begin(), list.end());
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectFolder(FaultMatrix& f, const std::string& folder, const NameList& names)
{
    EXPECT_EQ(f.Entries(f.Path(folder)), Joined({names})) << folder;
}

// trash-cli restores one companion on its own, byte-exact, and leaves the rest in the trash.
void ExpectRestorableAlone(FaultMatrix& f, const std::string& relative, const std::string& trashFiles)
{
    ASSERT_EQ(system("command -v trash-restore >/dev/null 2>&1"), 0)
        << "trash-cli is not installed (scripts/install-deps.sh installs it)";
    const std::string trashed = f.Read(f.Path(trashFiles + "/" + FileNameOf(relative)));
    ASSERT_FALSE(trashed.empty()) << relative << " is not in " << trashFiles;
    const std::size_t before = f.Entries(f.Path(trashFiles)).size();
    const std::string restore = "echo 0 | XDG_DATA_HOME='" + f.Path("data") + "' trash-restore '" + f.Path(relative)
                                + "' >/dev/null 2>&1";
    ASSERT_EQ(system(restore.c_str()), 0) << restore;
    EXPECT_EQ(f.Read(f.Path(relative)), trashed);
    EXPECT_EQ(f.Entries(f.Path(trashFiles)).size(), before - 1);
}

struct PairCase {
    const char* id;
    std::function<void(FaultMatrix&, const Place&)> more;  // after the pairs are made, before the lists are read
    std::function<void(FaultMatrix&, const Place&)> act;
    const char* reportSays;
    std::function<void(FaultMatrix&, const Place&)> check;
    bool keepShown = true;  // a rename does not reload the other list
};

const PairCase kPairCases[] = {
    {"MovePairs", nullptr, [](FaultMatrix& f, const Place&) { f.Drop(taMove, {"IMG_1.JPG", "IMG_2.jpg"}); },
     nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.destination, Joined({{"IMG_1.JPG", "IMG_2.jpg"}, kCompanionsOf1, kCompanionsOf2}));
         ExpectFolder(f, p.folder, Joined({{"IMG_3.jpg"}, kStrangers}));
     }},
    {"CopyAPair", nullptr, [](FaultMatrix& f, const Place&) { f.Drop(taCopy, {"IMG_1.JPG"}); }, nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.destination, Joined({{"IMG_1.JPG"}, kCompanionsOf1}));
         ExpectFolder(f, p.folder, Joined({kPhotos, kCompanionsOf1, kCompanionsOf2, kStrangers}));
     }},
    {"DeletePairs", nullptr, [](FaultMatrix& f, const Place&) { f.Delete({"IMG_1.JPG", "IMG_2.jpg"}); }, nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.folder, Joined({{"IMG_3.jpg"}, kStrangers}));
         ExpectFolder(f, WithUid(p.trash), Joined({{"IMG_1.JPG", "IMG_2.jpg"}, kCompanionsOf1, kCompanionsOf2}));
         ExpectRestorableAlone(f, p.folder + std::string("/IMG_1.CR3"), WithUid(p.trash));
         ExpectRestorableAlone(f, p.folder + std::string("/IMG_2.xmp"), WithUid(p.trash));
     }},
    {"RenameInPlace", nullptr, [](FaultMatrix& f, const Place&) { f.Rename("IMG_1.JPG", "Trip 1.JPG"); }, nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.folder, Joined({{"Trip 1.JPG", "Trip 1.CR3", "Trip 1.JPG.xmp", "IMG_2.jpg", "IMG_3.jpg"},
                                           kCompanionsOf2, kStrangers}));
     }},
    // The RAW keeps its name; the sidecar that repeats the photo's name follows it, case and all.
    {"RenameOnlyTheExtension", nullptr, [](FaultMatrix& f, const Place&) { f.Rename("IMG_1.JPG", "IMG_1.jpg"); },
     nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.folder, Joined({{"IMG_1.jpg", "IMG_1.CR3", "IMG_1.jpg.xmp", "IMG_2.jpg", "IMG_3.jpg"},
                                           kCompanionsOf2, kStrangers}));
     }},
    {"RenameByPath", nullptr,
     [](FaultMatrix& f, const Place& p) { f.Rename("IMG_2.jpg", p.toDestination + std::string("/Kept 2.jpg")); },
     nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.destination, {"Kept 2.jpg", "Kept 2.nef", "Kept 2.xmp"});
         ExpectFolder(f, p.folder, Joined({{"IMG_1.JPG", "IMG_3.jpg"}, kCompanionsOf1, kStrangers}));
     },
     false},
    {"MoveWithoutCompanions", nullptr, [](FaultMatrix& f, const Place&) { f.Drop(taMove, {"IMG_3.jpg"}); }, nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.destination, {"IMG_3.jpg"});
         EXPECT_EQ(LastFileOperationOutcomes().size(), 1u);
     }},
    // An older shot's RAW of the same name goes to the trash, as a photo would.
    {"ClashAtTheDestination",
     [](FaultMatrix& f, const Place& p) {
         f.Write(f.Path(p.destination + std::string("/IMG_1.CR3")), "the older shot's RAW");
     },
     [](FaultMatrix& f, const Place&) { f.Drop(taMove, {"IMG_1.JPG"}); }, nullptr,
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.destination, Joined({{"IMG_1.JPG"}, kCompanionsOf1}));
         EXPECT_EQ(f.Read(f.Path(WithUid(p.destinationTrash) + "/IMG_1.CR3")), "the older shot's RAW");
     }},
    // A folder holds the RAW's name at the destination: the operation stops there, and says so.
    {"CompanionBlockedAtTheDestination",
     [](FaultMatrix& f, const Place& p) { f.Files(p.destination + std::string("/IMG_1.CR3"), {"inside.txt"}); },
     [](FaultMatrix& f, const Place&) { f.Drop(taMove, {"IMG_1.JPG", "IMG_2.jpg"}); },
     "IMG_1.CR3",
     [](FaultMatrix& f, const Place& p) {
         EXPECT_NE(f.reports_.front().find("a folder of that name is at the destination"), std::string::npos);
         ExpectFolder(f, p.destination, {"IMG_1.JPG", "IMG_1.CR3"});
         ExpectFolder(f, p.destination + std::string("/IMG_1.CR3"), {"inside.txt"});
         ExpectFolder(f, p.folder, Joined({{"IMG_2.jpg", "IMG_3.jpg"}, kCompanionsOf1, kCompanionsOf2, kStrangers}));
     }},
    {"CompanionBlockedOnARename",
     [](FaultMatrix& f, const Place& p) { f.Files(p.folder + std::string("/Trip 1.CR3"), {"inside.txt"}); },
     [](FaultMatrix& f, const Place&) { f.Rename("IMG_1.JPG", "Trip 1.JPG"); },
     "IMG_1.CR3",
     [](FaultMatrix& f, const Place& p) {
         ExpectFolder(f, p.folder, Joined({{"Trip 1.JPG", "Trip 1.CR3", "IMG_2.jpg", "IMG_3.jpg"}, kCompanionsOf1,
                                           kCompanionsOf2, kStrangers}));
     },
     false},
};

std::vector<FaultCase> PairCases()
{
    std::vector<FaultCase> cases;
    static std::vector<std::string> ids;  // the cases keep pointers to their ids
    ids.reserve(std::size(kPlaces) * std::size(kPairCases));
    for (const Place& place : kPlaces) {
        for (const PairCase& c : kPairCases) {
            auto arrange = [&place, &c](FaultMatrix& f) {
                if (place.mount) {
                    place.mount(f);
                    if (::testing::Test::IsSkipped())
                        return;
                }
                f.Folder(place.folder, kPhotos);
                f.Files(place.folder, kCompanionsOf1);
                f.Files(place.folder, kCompanionsOf2);
                f.Files(place.folder, kStrangers);
                std::filesystem::create_directories(f.Path(place.destination));
                if (c.more)
                    c.more(f, place);
                f.Show(f.S, place.folder);
                if (c.keepShown)
                    f.Show(f.T, place.destination);
            };
            cases.push_back({ids.emplace_back(std::string(c.id) + place.label).c_str(), arrange,
                             [&place, &c](FaultMatrix& f) { c.act(f, place); }, c.reportSays,
                             [&place, &c](FaultMatrix& f) { c.check(f, place); }, place.mount != nullptr});
        }
    }
    return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Companions, FaultMatrix, ::testing::ValuesIn(PairCases()), CaseName);
