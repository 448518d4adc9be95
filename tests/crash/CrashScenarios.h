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
    std::string dataHome;  // XDG_DATA_HOME: the home trash is dataHome/Trash
    std::vector<std::string> Roots() const { return {disk, card, drive, dataHome}; }
};

// One operation to kill: how to lay out its files for photos photos, and the driver's arguments.
struct CrashScenario {
    std::string name;
    std::string what;
    std::function<void(const CrashPlaces&, int photos)> arrange;
    std::function<std::vector<std::string>(const CrashPlaces&)> arguments;
};

const std::vector<CrashScenario>& CrashScenarios();

// Photo number n (1-based): a small JPEG whose content no other n shares.
void WritePhoto(const std::string& path, int n);
