#include "platform/graphics/FileContents.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/runtime/Exceptions.h"

namespace {

// Beyond any photo a camera or an editor writes, and within what the decoder's own bounds allow
// beside it: reading a larger file whole could take all the memory there is.
constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName, int error)
{
    throw EFOpenError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

[[noreturn]] void ThrowFileTooLarge(const std::string& fileName)
{
    throw EInvalidGraphic("The file \"" + fileName + "\" is too large to be a picture (more than "
                          + std::to_string(kMaxFileBytes >> 20) + " MB)");
}

[[noreturn]] void ThrowFileShrank(const std::string& fileName)
{
    throw EFOpenError("Cannot read file \"" + fileName + "\": it is shorter than when it was opened");
}

// Reads up to size bytes from offset on; fewer only at the file's end.
std::size_t ReadAt(int fd, unsigned char* data, std::size_t size, std::size_t offset, const std::string& fileName)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError("Cannot read file", fileName, errno);
        }
        done += static_cast<std::size_t>(count);
    }
    return done;
}

bool ChangedSince(int fd, const FileVersion& opened)
{
    struct stat now {};
    return ::fstat(fd, &now) == 0 && !(FileVersion::Of(now) == opened);
}

}  // namespace

FileContents::FileContents(const std::string& fileName, std::size_t headBytes) : FFileName(fileName)
{
    // Without O_NONBLOCK, opening a pipe named like a photo would wait for a writer for ever.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        ThrowFileError("Cannot open file", fileName, errno);
    const int fd = file.Get();
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        ThrowFileError("Cannot read file", fileName, errno);
    if (S_ISDIR(status.st_mode))
        ThrowFileError("Cannot read file", fileName, EISDIR);
    // A device or a pipe may never end (a link to /dev/zero).
    if (!S_ISREG(status.st_mode))
        throw EFOpenError("Cannot read file \"" + fileName + "\": it is not a regular file");
    if (static_cast<std::size_t>(status.st_size) > kMaxFileBytes)
        ThrowFileTooLarge(fileName);
    FIdentity = FileVersion::Of(status);
    // One byte more than expected, so that the end shows without a second buffer.
    FBuffer = RecycledBuffer(static_cast<std::size_t>(status.st_size) + 1);
    const std::size_t wanted = std::min(headBytes, FBuffer.Capacity());
    FSize = FHeadSize = ReadAt(fd, FBuffer.Data(), wanted, 0, fileName);
    FWhole = FSize < wanted;
    if (!FWhole)
        FFile = std::move(file);
}

std::vector<unsigned char> FileContents::Range(ByteRange range) const
{
    const std::lock_guard lock(FLock);
    const std::size_t end = range.offset + range.size;
    if (end <= (FWhole ? FSize : FHeadSize))
        return {FBuffer.Data() + range.offset, FBuffer.Data() + end};
    if (!FFile.IsOpen())
        ThrowFileShrank(FFileName);
    std::vector<unsigned char> bytes(range.size);
    if (ReadAt(FFile.Get(), bytes.data(), range.size, range.offset, FFileName) < range.size)
        ThrowFileShrank(FFileName);
    return bytes;
}

FileContents::Bytes FileContents::Whole() const
{
    const std::lock_guard lock(FLock);
    if (FFailure)
        std::rethrow_exception(FFailure);
    if (!FWhole) {
        try {
            ReadRest();
        } catch (...) {
            FFailure = std::current_exception();
            (void)FFile.Close();
            throw;
        }
    }
    return {FBuffer.Data(), FSize};
}

void FileContents::ReadRest() const
{
    bool readAgain = true;  // once: a file still being written changes all the time
    for (;;) {
        if (FSize == FBuffer.Capacity()) {
            if (FSize > kMaxFileBytes)
                ThrowFileTooLarge(FFileName);
            RecycledBuffer larger(std::min(2 * FBuffer.Capacity(), kMaxFileBytes + 1));
            std::memcpy(larger.Data(), FBuffer.Data(), FSize);
            FBuffer = std::move(larger);
        }
        const std::size_t count = ReadAt(FFile.Get(), FBuffer.Data() + FSize, FBuffer.Capacity() - FSize, FSize, FFileName);
        FSize += count;
        if (FSize < FBuffer.Capacity()) {  // the end
            // An edit in place between the head and the rest would join two versions.
            if (readAgain && ChangedSince(FFile.Get(), FIdentity)) {
                readAgain = false;
                FSize = 0;
                continue;
            }
            break;
        }
    }
    FWhole = true;
    (void)FFile.Close();  // read only: nothing is lost if closing fails
}
