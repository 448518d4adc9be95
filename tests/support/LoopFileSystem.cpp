/*
 * Builds a scratch filesystem for a test and tears it down again. The constructor checks for root,
 * clears folders left by dead test processes, and makes a folder named after this process's pid.
 * Make then writes a sparse image with truncate and formats it, and Mount attaches it to a loop
 * device and mounts it through the kernel or a FUSE driver. Each external tool goes through Run,
 * and any failing step records its reason in whyNot_. The destructor unmounts, detaches the loop
 * devices and removes the folder, the same cleanup RemoveLeftovers applies to the folders of dead
 * processes.
 */
#include "tests/support/LoopFileSystem.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/loop.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp so the tools inherit the test's environment, PATH included.
extern char** environ;

namespace {

// The pid follows the prefix in each folder name, so RemoveLeftovers can tell which process owns a
// folder.
constexpr const char* kFolderPrefix = "picsift-loopfs-";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file yields an empty string, which IsUnder never matches.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Trimmed(std::string text)
{
    // Drops trailing newlines and blanks, e.g. losetup's "/dev/loop3\n" becomes "/dev/loop3".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

struct MountEntry {
    // The third mountinfo column; bind mounts of one filesystem share it, which is how
    // UnmountEverythingFrom finds them elsewhere.
    std::string device;  // "major:minor"
    std::string point;
};

// /proc/self/mountinfo escapes blanks as \040; our folders have none.
std::vector<MountEntry> Mounts()
{
    std::vector<MountEntry> mounts;
    std::istringstream lines(ReadWhole("/proc/self/mountinfo"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        // Only the first five columns are read: mount ID, parent ID, major:minor, root and mount
        // point.
        fields >> id >> parent >> device >> root >> point;
        mounts.push_back({device, point});
    }
    return mounts;
}

bool IsUnder(const std::string& path, const std::string& folder)
{
    // A strict prefix followed by a slash: folder "/tmp/a" matches "/tmp/a/mnt" but neither
    // "/tmp/a" itself nor "/tmp/ab/mnt".
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

void DetachLoopDevice(const std::string& device)
{
    const int fd = open(device.c_str(), O_RDONLY | O_CLOEXEC);
    // A device that can no longer be opened is taken as already gone.
    if (fd < 0)
        return;
    // While a FUSE driver still holds the device, the kernel detaches it once the driver lets go.
    ioctl(fd, LOOP_CLR_FD, 0);
    close(fd);
}

// /dev/loopN for every loop device whose image lies in folder.
std::vector<std::string> LoopDevicesOver(const std::string& folder)
{
    std::vector<std::string> devices;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", error)) {
        const std::string name = entry.path().filename();
        // Other block devices are skipped; an unattached loop device has no backing file, so it
        // reads as empty and is not matched.
        if (name.rfind("loop", 0) != 0)
            continue;
        const std::string backing = Trimmed(ReadWhole(entry.path() / "loop/backing_file"));
        if (IsUnder(backing, folder))
            devices.push_back("/dev/" + name);
    }
    return devices;
}

// Every mount of the filesystems mounted in folder, bind mounts of them elsewhere included,
// innermost first.
void UnmountEverythingFrom(const std::string& folder)
{
    // The first pass collects the device numbers mounted under folder; the second unmounts every
    // mount of those devices plus anything under folder.
    std::set<std::string> devices;
    for (const MountEntry& mount : Mounts())
        if (IsUnder(mount.point, folder))
            devices.insert(mount.device);
    const auto mounts = Mounts();
    // Walked in reverse because mountinfo lists a parent before its children; MNT_DETACH detaches
    // even a busy mount lazily.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
        if (devices.count(it->device) || IsUnder(it->point, folder))
            umount2(it->point.c_str(), MNT_DETACH);
}

bool IsAlive(pid_t pid)
{
    // The own pid counts as alive, so this process's folders are kept. Signal 0 only probes, and
    // EPERM means the process exists under another user; only ESRCH counts as dead.
    return pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

const std::vector<FileSystemKind>& AllFileSystemKinds()
{
    // xfs refuses images under 300 MB; btrfs wants about 110 MB. Sparse images cost only what is
    // written.
    static const std::vector<FileSystemKind> kinds = {
        {FileSystemType::Ext4, "ext4", false, false, true, 0, 64},
        {FileSystemType::Xfs, "xfs", false, false, true, 0, 320},
        {FileSystemType::Btrfs, "btrfs", false, false, true, 0, 128},
        {FileSystemType::Tmpfs, "tmpfs", false, false, true, 0, 64},
        {FileSystemType::ExFat, "exFAT", true, true, false, 1, 64},
        {FileSystemType::Fat, "FAT", true, true, false, 2, 64},
        {FileSystemType::Ntfs, "NTFS", true, false, false, 0, 64},  // ntfs-3g tells letter case apart
    };
    return kinds;
}

void PrintTo(const FileSystemKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const FileSystemKind& KindOf(FileSystemType type)
{
    // Linear search of the static table; a type missing from it throws logic_error.
    for (const FileSystemKind& kind : AllFileSystemKinds())
        if (kind.type == type)
            return kind;
    throw std::logic_error("unknown filesystem type");
}

LoopFileSystem::LoopFileSystem(FileSystemType type, int megabytes)
    : kind_(KindOf(type)), megabytes_(megabytes > 0 ? megabytes : kind_.megabytes)
{
    // Returning before folder_ is set leaves the destructor nothing to do.
    if (geteuid() != 0) {
        whyNot_ = std::string("mounting a ") + kind_.name + " image needs root";
        return;
    }
    RemoveLeftovers();
    // For pid 4242 this is "/tmp/picsift-loopfs-4242-XXXXXX"; mkdtemp replaces the X's in place.
    std::string pattern = "/tmp/" + std::string(kFolderPrefix) + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        whyNot_ = std::string("cannot make a folder under /tmp: ") + std::strerror(errno);
        return;
    }
    folder_ = pattern;
    image_ = folder_ + "/image";
    mountPoint_ = folder_ + "/mnt";
    std::filesystem::create_directory(mountPoint_);
    // Make must run before Mount; mounted_ stays false when either step fails, and that step has
    // set whyNot_.
    mounted_ = Make() && Mount(false);
}

LoopFileSystem::~LoopFileSystem()
{
    if (folder_.empty())
        return;
    // A plain unmount first lets a FUSE driver write out its data; the later lazy unmount only
    // catches bind mounts and stragglers.
    Unmount();
    UnmountEverythingFrom(folder_);
    for (const std::string& device : LoopDevicesOver(folder_))
        DetachLoopDevice(device);
    // A FUSE driver lets go of its device only as it exits, shortly after the unmount.
    for (int wait = 0; wait < 250 && !LoopDevicesOver(folder_).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::error_code error;
    // The error code keeps a failed removal from throwing inside the destructor.
    std::filesystem::remove_all(folder_, error);
}

void LoopFileSystem::RemoveLeftovers()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
        const std::string name = entry.path().filename();
        if (name.rfind(kFolderPrefix, 0) != 0)
            continue;
        // atoi stops at the dash after the digits, so "picsift-loopfs-4242-Ab12Cd" yields 4242; a
        // name without digits yields 0 and is skipped.
        const pid_t owner = std::atoi(name.c_str() + std::strlen(kFolderPrefix));
        if (owner <= 0 || IsAlive(owner))
            continue;
        const std::string folder = entry.path();
        UnmountEverythingFrom(folder);
        for (const std::string& device : LoopDevicesOver(folder))
            DetachLoopDevice(device);
        std::filesystem::remove_all(folder, error);
    }
}

bool LoopFileSystem::Run(const std::vector<std::string>& command, const std::string& what)
{
    return Run(command, what, nullptr);
}

// The tools' output goes to a log in our folder: a FUSE driver that stays in the background must
// not hold the test's own output open.
bool LoopFileSystem::Run(const std::vector<std::string>& command, const std::string& what, std::string* output)
{
    // Opened with O_TRUNC on each run, so the log holds only this command's output.
    const std::string log = folder_ + "/log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin reads /dev/null, stdout goes to the log, and stderr is duplicated onto it, so both
    // streams land in one file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        whyNot_ = what + ": " + command.front() + " is not installed (" + std::strerror(spawned) + ")";
        return false;
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string said = Trimmed(ReadWhole(log));
    if (output)
        *output = said;
    // A nonzero exit or a death by signal is a failure, reported with the tool's own output.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    whyNot_ = what + " failed: " + command.front() + ": " + said;
    return false;
}

bool LoopFileSystem::Make()
{
    // A tmpfs needs no image; Mount creates it directly.
    if (kind_.type == FileSystemType::Tmpfs)
        return true;
    // For example "truncate -s 64M" makes a sparse 64 MB file that uses disk only as it is
    // written.
    if (!Run({"truncate", "-s", std::to_string(megabytes_) + "M", image_}, "making the image"))
        return false;
    switch (kind_.type) {
    case FileSystemType::Ext4: return Run({"mkfs.ext4", "-q", "-F", image_}, "formatting ext4");
    case FileSystemType::Xfs: return Run({"mkfs.xfs", "-q", "-f", image_}, "formatting xfs");
    case FileSystemType::Btrfs: return Run({"mkfs.btrfs", "-q", "-f", image_}, "formatting btrfs");
    case FileSystemType::ExFat: return Run({"mkfs.exfat", image_}, "formatting exFAT");
    case FileSystemType::Fat: return Run({"mkfs.vfat", "-F", "32", image_}, "formatting FAT32");
    case FileSystemType::Ntfs: return Run({"mkntfs", "-F", "-Q", image_}, "formatting NTFS");
    case FileSystemType::Tmpfs: break;
    }
    return true;
}

bool LoopFileSystem::Mount(bool readOnly)
{
    // These flags apply only to kernel mounts; FUSE drivers get the ro or rw option instead.
    const unsigned long flags = readOnly ? MS_RDONLY : 0;
    if (kind_.type == FileSystemType::Tmpfs) {
        const std::string options = "size=" + std::to_string(megabytes_) + "m,mode=0755";
        if (mount("none", mountPoint_.c_str(), "tmpfs", flags, options.c_str()) == 0)
            return true;
        whyNot_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
        return false;
    }
    // FUSE drivers need a block device, not a file; the kernel ones get one too, so that every kind
    // is detached the same way.
    if (loopDevice_.empty()) {
        std::string device;
        if (!Run({"losetup", "--find", "--show", image_}, "attaching the image to a loop device", &device))
            return false;
        loopDevice_ = device;
    }
    const std::string options = readOnly ? "ro" : "rw";
    switch (kind_.type) {
    case FileSystemType::ExFat:
        return Run({"mount.exfat-fuse", "-o", options, loopDevice_, mountPoint_}, "mounting exFAT through FUSE");
    case FileSystemType::Fat:
        // fusefat takes "rw+" to mount writable.
        return Run({"fusefat", "-o", readOnly ? "ro" : "rw+", loopDevice_, mountPoint_}, "mounting FAT through FUSE");
    case FileSystemType::Ntfs:
        return Run({"ntfs-3g", "-o", options, loopDevice_, mountPoint_}, "mounting NTFS through FUSE");
    default: {
        // The default branch covers ext4, xfs and btrfs, since tmpfs returned earlier.
        const char* type = kind_.type == FileSystemType::Ext4 ? "ext4" : kind_.type == FileSystemType::Xfs ? "xfs" : "btrfs";
        if (mount(loopDevice_.c_str(), mountPoint_.c_str(), type, flags, nullptr) == 0)
            return true;
        whyNot_ = std::string("mounting ") + type + " failed: " + std::strerror(errno);
        return false;
    }
    }
}

// A FUSE driver may still be busy right after the last file closed; a plain unmount lets it write
// everything out before it exits.
void LoopFileSystem::Unmount()
{
    if (!mounted_)
        return;
    // Cleared before unmounting, so a second call, e.g. from the destructor after Remount, does
    // nothing.
    mounted_ = false;
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Up to 50 tries 20 ms apart while the mount is busy; EINVAL (no longer a mount point) or
        // ENOENT counts as done, and after that a lazy detach is the fallback.
        if (umount2(mountPoint_.c_str(), 0) == 0 || errno == EINVAL || errno == ENOENT)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    umount2(mountPoint_.c_str(), MNT_DETACH);
}

bool LoopFileSystem::Remount(bool readOnly)
{
    if (kind_.type == FileSystemType::Tmpfs) {  // a new tmpfs would be empty
        // MS_REMOUNT changes the flags of the existing tmpfs and keeps its files.
        mounted_ = mount("none", mountPoint_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
        if (!mounted_)
            whyNot_ = std::string("remounting the tmpfs failed: ") + std::strerror(errno);
        readOnly_ = mounted_ && readOnly;
        return mounted_;
    }
    // Other kinds are unmounted and mounted again on the same loop device, so their data survives.
    Unmount();
    mounted_ = Mount(readOnly);
    readOnly_ = mounted_ && readOnly;
    return mounted_;
}

void LoopFileSystem::Empty()
{
    std::error_code error;
    // The iterator lists dot files too; lost+found, which mkfs.ext4 creates, is kept, and errors
    // are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint_, error)) {
        if (entry.path().filename() == "lost+found")
            continue;
        std::filesystem::remove_all(entry.path(), error);
    }
}
