/*
 * Closes owned descriptors, and writes buffers whole with pwrite, which leaves the descriptor's
 * file offset where it was.
 */
#include "platform/runtime/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

#include "platform/runtime/FileOperationError.h"

FileDescriptor::~FileDescriptor()
{
    if (FFd >= 0)
        ::close(FFd);
}

int FileDescriptor::Close()
{
    if (FFd < 0)
        return 0;
    // The descriptor is marked closed before close() reports, so the destructor never closes it
    // again, even after a failed close().
    return ::close(std::exchange(FFd, -1)) == 0 ? 0 : errno;
}

void WriteAll(int fd, const void* data, std::size_t size, off_t offset)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileOperationError(n < 0 ? errno : EIO);
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}
