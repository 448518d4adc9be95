/*
 * Opens the folder read-only as a directory and fsyncs it, giving back the errno of whichever step
 * failed; the end-of-operation variant drops that result.
 */
#include "platform/shell/DirectorySync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/runtime/FileDescriptor.h"

int SyncDirectory(const std::string& directory)
{
    const FileDescriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen())
        return errno;
    // fsync on a directory fd gives EINVAL where the filesystem cannot sync it; that counts as
    // success.
    return fsync(folder.Get()) == 0 || errno == EINVAL ? 0 : errno;
}

void SyncDirectoryAtEnd(const std::string& directory)
{
    (void)SyncDirectory(directory);
}
