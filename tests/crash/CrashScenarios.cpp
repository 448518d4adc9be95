/*
 * Builds the list of crash scenarios. Each scenario says how to lay out photos and sidecars on the
 * disk, card and drive, and which driver words to run. Operations returns the eight plain
 * operations. UndoOf wraps one of them so that arranging also stamps distinct file times, a
 * prepare run records the operation's undo, and the killed run takes it back. CrashScenarios joins
 * both kinds into one list, built once. WritePhoto supplies JPEG bytes, encoded once per number
 * and then reused.
 */
#include "tests/crash/CrashScenarios.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>

#include "tests/support/JpegFixtures.h"

namespace fs = std::filesystem;

namespace {

// Pads to four digits: 7 gives IMG_0007, while 12345 gives IMG_12345.
std::string CameraName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "IMG_%04d", n);
    return name;
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

// Photos IMG_0001.JPG... in folder, each with an .xmp sidecar, which a move takes along.
void CameraFolder(const std::string& folder, int photos, int first = 1)
{
    // For example, photos 3 with first 1 writes IMG_0001 to IMG_0003, each as a .JPG with a .xmp
    // whose text names its number.
    fs::create_directories(folder);
    for (int n = first; n < first + photos; ++n) {
        WritePhoto(folder + "/" + CameraName(n) + ".JPG", n);
        WriteText(folder + "/" + CameraName(n) + ".xmp", "<x:xmpmeta>sidecar of photo " + std::to_string(n) + "</x:xmpmeta>\n");
    }
}

// Each call builds fresh lambdas; CrashScenarios calls this twice, once for the list and once to
// pick the operations that get an undo.
std::vector<CrashScenario> Operations()
{
    return {
        {"move-onto-card", "move photos and their sidecars from the disk onto the card",
         [](const CrashPlaces& at, int photos) {
             // The driver picks names matching *.jpg regardless of case, so these .JPG files are
             // the ones the operation names.
             CameraFolder(at.disk + "/Photos", photos);
             fs::create_directories(at.card + "/DCIM");
         },
         [](const CrashPlaces& at) { return std::vector<std::string>{"move", at.disk + "/Photos", at.card + "/DCIM"}; }},
        {"move-off-card", "move photos and their sidecars from the card onto the disk",
         [](const CrashPlaces& at, int photos) {
             CameraFolder(at.card + "/DCIM", photos);
             fs::create_directories(at.disk + "/Photos");
         },
         [](const CrashPlaces& at) { return std::vector<std::string>{"move", at.card + "/DCIM", at.disk + "/Photos"}; }},
        {"copy-onto-card-replacing", "copy photos onto the card, where other photos have their names",
         [](const CrashPlaces& at, int photos) {
             CameraFolder(at.disk + "/Photos", photos);
             fs::create_directories(at.card + "/DCIM");
             // Odd numbers only: with 5 photos, IMG_0001, 0003 and 0005 already exist on the card
             // as photos 1001, 1003 and 1005, so the copy meets three taken names and two free
             // ones.
             for (int n = 1; n <= photos; n += 2)
                 WritePhoto(at.card + "/DCIM/" + CameraName(n) + ".JPG", 1000 + n);
         },
         [](const CrashPlaces& at) { return std::vector<std::string>{"copy", at.disk + "/Photos", at.card + "/DCIM"}; }},
        {"copy-onto-drive-replacing", "copy photos onto another drive, where other photos have their names",
         [](const CrashPlaces& at, int photos) {
             CameraFolder(at.disk + "/Photos", photos);
             fs::create_directories(at.drive + "/Backup");
             for (int n = 1; n <= photos; n += 2)
                 WritePhoto(at.drive + "/Backup/" + CameraName(n) + ".JPG", 1000 + n);
         },
         [](const CrashPlaces& at) { return std::vector<std::string>{"copy", at.disk + "/Photos", at.drive + "/Backup"}; }},
        {"delete", "delete photos on the disk to the home trash",
         [](const CrashPlaces& at, int photos) { CameraFolder(at.disk + "/Photos", photos); },
         [](const CrashPlaces& at) { return std::vector<std::string>{"delete", at.disk + "/Photos"}; }},
        {"delete-on-card", "delete photos on the card to its own trash",
         [](const CrashPlaces& at, int photos) { CameraFolder(at.card + "/DCIM", photos); },
         [](const CrashPlaces& at) { return std::vector<std::string>{"delete", at.card + "/DCIM"}; }},
        {"rename-chain", "rename one photo on the disk again and again: onto a taken name, into a subfolder",
         [](const CrashPlaces& at, int photos) {
             // At least two photos are needed, because the chain renames onto IMG_0002.JPG, which
             // must exist.
             CameraFolder(at.disk + "/Photos", std::max(photos, 2));
             fs::create_directories(at.disk + "/Photos/Best");
         },
         [](const CrashPlaces& at) {
             // IMG_0001 becomes Sunset, Sunset is then renamed onto the existing IMG_0002.JPG, and
             // that ends as Best/Sunset.jpg in the subfolder.
             return std::vector<std::string>{"rename", at.disk + "/Photos", "IMG_0001.JPG", "Sunset.JPG", "Sunset.JPG",
                                             "IMG_0002.JPG", "IMG_0002.JPG", "Best/Sunset.jpg"};
         }},
        {"rename-chain-on-card", "rename one photo on the card again and again: its letter case, onto a taken name",
         [](const CrashPlaces& at, int photos) {
             CameraFolder(at.card + "/DCIM", std::max(photos, 2));
             fs::create_directories(at.card + "/DCIM/Best");
         },
         [](const CrashPlaces& at) {
             // The first step changes only the letter case, which on exFAT still names the same
             // file.
             return std::vector<std::string>{"rename", at.card + "/DCIM", "IMG_0001.JPG", "img_0001.jpg", "img_0001.jpg",
                                             "IMG_0002.JPG", "IMG_0002.JPG", "Best/Sunset.jpg"};
         }},
    };
}

// A camera writes each shot at a second of its own. On a card an undo knows a file by its size and
// time only: photos of one size written within a second would be one file to it.
void StampAsShot(const CrashPlaces& at)
{
    // The sorted paths across the three roots get consecutive seconds, so no two files share a
    // time; dataHome is not stamped.
    std::vector<fs::path> files;
    for (const std::string& root : {at.disk, at.card, at.drive})
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    time_t shot = 1717243200;  // 2024-06-01 12:00:00 UTC
    for (const fs::path& file : files) {
        // Access and modification time are both set to the same whole second.
        const timespec times[2] = {{shot, 0}, {shot, 0}};
        utimensat(AT_FDCWD, file.c_str(), times, 0);
        ++shot;
    }
}

// The undo of operation: the operation is done first, its records kept, and taking them back is killed.
CrashScenario UndoOf(const CrashScenario& operation)
{
    // Fields follow the struct's order: arguments is the killed take-back, while prepare runs the
    // original operation with --record so its undo records land in undoRecord.
    return {"undo-" + operation.name, "undo: " + operation.what,
            [arrange = operation.arrange](const CrashPlaces& at, int photos) {
                // Stamping comes after arranging and before the recorded run, so each file the
                // operation touches has a distinct size-and-time pair.
                arrange(at, photos);
                StampAsShot(at);
            },
            [](const CrashPlaces& at) { return std::vector<std::string>{"take-back", at.undoRecord}; },
            [arguments = operation.arguments](const CrashPlaces& at) {
                std::vector<std::string> words{"--record", at.undoRecord};
                for (std::string& word : arguments(at))
                    words.push_back(std::move(word));
                return words;
            }};
}

}  // namespace

const std::vector<CrashScenario>& CrashScenarios()
{
    // Built on the first call only; a function-local static is initialized once even with
    // concurrent callers.
    static const std::vector<CrashScenario> scenarios = [] {
        std::vector<CrashScenario> all = Operations();
        // Files back across filesystems, out of a trash, replaced ones back in place, and renamed back,
        // letter case included.
        const std::set<std::string> undone{"move-onto-card", "delete", "copy-onto-card-replacing", "rename-chain",
                                           "rename-chain-on-card"};
        for (const CrashScenario& operation : Operations())
            if (undone.count(operation.name))
                all.push_back(UndoOf(operation));
        return all;
    }();
    return scenarios;
}

void WritePhoto(const std::string& path, int n)
{
    // The cache is keyed by n, so each photo is encoded once per process; the reference to the
    // entry stays valid because inserting into a std::map never moves existing elements.
    static std::map<int, std::vector<unsigned char>> made;
    auto& jpeg = made[n];
    if (jpeg.empty())
        jpeg = MakeJpeg({.width = 48, .height = 32, .quality = 90, .solid = 0x204060u + 0x030507u * static_cast<unsigned>(n)});
    WriteBytes(path, jpeg);
}
