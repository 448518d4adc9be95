/*
 * Two identities are equal only when device, inode, size and modification time to the nanosecond
 * all match. lstat judges a symbolic link by itself, not by its target, and a path it cannot read
 * has no identity.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size
           && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}
