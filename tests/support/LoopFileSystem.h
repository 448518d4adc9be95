#pragma once
#include <ostream>
#include <string>
#include <vector>

// The filesystems photos live on: the home disk's, and those of cards and external drives, which
// desktops mount through FUSE.
enum class FileSystemType { Ext4, Xfs, Btrfs, Tmpfs, ExFat, Fat, Ntfs };

struct FileSystemKind {
    FileSystemType type;
    const char* name;          // also the test name: letters only
    bool throughFuse;
    bool ignoresLetterCase;    // "img_0001.jpg" opens "IMG_0001.JPG"
    bool storesOwnersAndModes;
    int timeResolutionSeconds; // 0: finer than a second
    int megabytes;             // the smallest image its mkfs takes, with room for a few photos
};

const std::vector<FileSystemKind>& AllFileSystemKinds();
void PrintTo(const FileSystemKind& kind, std::ostream* out);
const FileSystemKind& KindOf(FileSystemType type);

// A fresh filesystem of one kind, made on an image file in a folder of its own under /tmp and mounted
// there (a loop device, a kernel mount or the FUSE driver a desktop uses) for the life of the object;
// the destructor unmounts and detaches in every case. Mounting needs root and the tools; when either
// is missing, Mounted() is false and WhyNot() says why, so that a test can skip with that reason.
// Images are sparse: an empty one costs almost nothing on disk.
class LoopFileSystem {
public:
    // megabytes 0: the kind's smallest useful size.
    explicit LoopFileSystem(FileSystemType type, int megabytes = 0);
    ~LoopFileSystem();
    LoopFileSystem(const LoopFileSystem&) = delete;
    LoopFileSystem& operator=(const LoopFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return whyNot_; }
    const FileSystemKind& Kind() const { return kind_; }
    const std::string& MountPoint() const { return mountPoint_; }
    bool ReadOnly() const { return readOnly_; }

    // Mounts it again, read-only or writable; false (with WhyNot()) when that fails.
    bool Remount(bool readOnly);

    // Removes everything on it, hidden files and trash folders too, so that the next test starts
    // from an empty volume.
    void Empty();

    // Unmounts and detaches what earlier test processes that died (killed, crashed) left mounted in
    // their folders, and removes those folders. The constructor calls it.
    static void RemoveLeftovers();

private:
    bool Make();
    bool Mount(bool readOnly);
    void Unmount();
    bool Run(const std::vector<std::string>& command, const std::string& what);
    bool Run(const std::vector<std::string>& command, const std::string& what, std::string* output);

    const FileSystemKind& kind_;
    int megabytes_;
    std::string folder_;
    std::string image_;
    std::string mountPoint_;
    std::string loopDevice_;
    bool mounted_ = false;
    bool readOnly_ = false;
    std::string whyNot_;
};
