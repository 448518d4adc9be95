#pragma once
#include <functional>
#include <string>
#include <vector>

// The places a crash test works in: a folder on the home disk, a camera card (exFAT through FUSE)
// and a second drive (tmpfs), each emptied before every run, and the home trash under data.
struct CrashPlaces {
    std::string disk;
    std::string card;
    std::string drive;
    std::string dataHome;    // XDG_DATA_HOME: the home trash is dataHome/Trash
    std::string undoRecord;  // the file the driver keeps undo records in, outside the roots
    std::vector<std::string> Roots() const { return {disk, card, drive, dataHome}; }
};

using DriverArguments = std::function<std::vector<std::string>(const CrashPlaces&)>;

// One operation to kill: how to lay out its files for photos photos, what the driver does first
// without being counted or killed (if anything: the operation an undo takes back), and the driver's
// arguments for the run that is killed and then run again.
struct CrashScenario {
    std::string name;
    std::string what;
    std::function<void(const CrashPlaces&, int photos)> arrange;
    DriverArguments arguments;
    DriverArguments prepare = {};
};

const std::vector<CrashScenario>& CrashScenarios();

// Photo number n (1-based): a small JPEG whose content no other n shares.
void WritePhoto(const std::string& path, int n);
