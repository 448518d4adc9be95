#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

// Which file a name held at one moment, and in what state: the same device and inode, with the same
// size and modification time, is the same file unchanged since. An undo acts on a file only while
// it still is what the operation left there; a file edited, replaced or moved away since is not
// the program's to take back.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // Through FUSE, a card's driver (exfat-fuse, fusefat) numbers a file only while the kernel keeps
    // it cached: after a while the same file comes back under another number. FUSE does not say which
    // driver it is, so on any FUSE volume the inode is left out, and size and modification time, as
    // finely as the volume keeps them, tell files apart.
    bool inodeLasts = true;

    // The same file, whatever happened to its content.
    bool IsSameFile(const FileIdentity& other) const;
    // The same file, unchanged.
    bool operator==(const FileIdentity& other) const;
};

// The identity of what path names itself (a symlink is not followed); nothing when there is nothing.
std::optional<FileIdentity> IdentityOfFile(const std::string& path);
