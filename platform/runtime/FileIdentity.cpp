/*
 * Captures a file's identity with lstat and asks statfs whether the file's volume keeps inode
 * numbers stable.
 */
#include "platform/runtime/FileIdentity.h"

#include <sys/stat.h>
#include <sys/vfs.h>

namespace {
constexpr long kFuseMagic = 0x65735546;
}

bool FileIdentity::IsSameFile(const FileIdentity& other) const
{
    if (device != other.device)
        return false;
    // The inode decides only when both sides have stable inodes; otherwise equal size and
    // modification time, to the nanosecond, stand in for it.
    if (inodeLasts && other.inodeLasts)
        return inode == other.inode;
    return size == other.size && modified.tv_sec == other.modified.tv_sec
           && modified.tv_nsec == other.modified.tv_nsec;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return IsSameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec
           && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    struct statfs volume {};
    // A failed statfs counts as not FUSE, so the inode is kept.
    const bool throughFuse = statfs(path.c_str(), &volume) == 0 && volume.f_type == kFuseMagic;
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, !throughFuse};
}
