/*
 * Builds a FileVersion from stat, which follows symlinks, folding the modification time into one
 * nanosecond count.
 */
#include "platform/runtime/FileVersion.h"

#include <sys/stat.h>

FileVersion FileVersion::Of(const struct stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

std::optional<FileVersion> VersionOfFile(const std::string& fileName)
{
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0)
        return std::nullopt;
    return FileVersion::Of(status);
}
