#include "platform/shell/CopyIntoPlace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/runtime/FileDescriptor.h"
#include "platform/runtime/FileOperationError.h"
#include "platform/runtime/PathNames.h"
#include "platform/shell/AtomicRename.h"
#include "platform/shell/DirectorySync.h"
#include "platform/shell/LeftoverTemporaries.h"
#include "platform/shell/PlaceAtDestination.h"

namespace {

// Bytes copied from offset on, 0 at the end of the source.
ssize_t CopyChunkByReadAndWrite(int from, int to, off_t offset)
{
    static std::vector<char> buffer(1 << 20);
    ssize_t n;
    do {
        n = pread(from, buffer.data(), buffer.size(), offset);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw FileOperationError(errno);
    WriteAll(to, buffer.data(), static_cast<std::size_t>(n), offset);
    return n;
}

// Cheapest first: sharing the blocks, then a copy inside the kernel, then plain reads and writes.
void CopyData(int from, int to)
{
    if (ioctl(to, FICLONE, from) == 0)
        return;
    off_t copied = 0;
    bool kernelCopyWorks = true;
    for (;;) {
        ssize_t n;
        if (kernelCopyWorks) {
            loff_t in = copied;
            loff_t out = copied;
            n = copy_file_range(from, &in, to, &out, std::size_t(1) << 30, 0);
            if (n < 0 && (IsUnsupportedByFileSystem(errno) || errno == EXDEV)) {
                kernelCopyWorks = false;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw FileOperationError(errno);
        } else {
            n = CopyChunkByReadAndWrite(from, to, copied);
        }
        if (n == 0)
            return;
        copied += n;
    }
}

// Filesystems without Unix permissions (a camera card) refuse some modes, or chmod altogether (FAT
// through fusefat: ENOSYS); the data is still whole.
bool CannotStoreMode(int code)
{
    return code == EPERM || code == EOPNOTSUPP || code == ENOTSUP || code == ENOSYS;
}

// Writes the data, the mode and the times of the open source into the open copy.
void FillCopy(int from, const struct stat& examined, int to)
{
    CopyData(from, to);
    struct stat after {};
    if (fstat(from, &after) != 0)
        throw FileOperationError(errno);
    if (!IsUnchanged(after, examined))
        throw FileOperationError(EAGAIN, "the file changed while it was being copied");
    if (fchmod(to, examined.st_mode & 07777) != 0 && !CannotStoreMode(errno))
        ThrowSystemError(errno, "cannot set the permissions of the copy");
    const timespec times[2] = {examined.st_atim, examined.st_mtim};
    if (futimens(to, times) != 0)
        ThrowSystemError(errno, "cannot set the date of the copy");
}

// Only once this returns may the copy take a name.
void FlushCopy(FileDescriptor& copy, off_t expectedSize)
{
    if (fsync(copy.Get()) != 0)
        ThrowSystemError(errno, "cannot write the copy to disk");
    struct stat written {};
    if (fstat(copy.Get(), &written) != 0)
        throw FileOperationError(errno);
    if (written.st_size != expectedSize)
        throw FileOperationError(EIO, "the copy is incomplete");
    if (const int code = copy.Close())
        ThrowSystemError(code, "cannot write the copy to disk");
}

void RemoveIfStill(const std::string& path, const struct stat& ours)
{
    struct stat now {};
    if (lstat(path.c_str(), &now) == 0 && now.st_dev == ours.st_dev && now.st_ino == ours.st_ino)
        unlink(path.c_str());
}

}  // namespace

bool IsUnchanged(const struct stat& now, const struct stat& examined)
{
    return now.st_dev == examined.st_dev && now.st_ino == examined.st_ino && now.st_size == examined.st_size
           && now.st_mtim.tv_sec == examined.st_mtim.tv_sec && now.st_mtim.tv_nsec == examined.st_mtim.tv_nsec;
}

void MakeNamesDurable(const std::string& directory)
{
    if (const int code = SyncDirectory(directory))
        ThrowSystemError(code, "cannot make the new names in " + directory + " durable");
}

struct PreparedCopy::Temporary {
    FileDescriptor copy;
    std::string path;
    struct stat ours {};
    off_t size = 0;
    std::string destination;
    bool gone = false;

    ~Temporary()
    {
        (void)copy.Close();  // before the name goes: a card's FUSE daemon keeps an open file's name hidden
        if (!gone)
            RemoveIfStill(path, ours);
    }
};

PreparedCopy::PreparedCopy(const std::string& source, const struct stat& expected, const std::string& destination)
{
    FileDescriptor from(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (from.Get() < 0)
        ThrowSystemError(errno, "cannot open the file");
    struct stat examined {};
    if (fstat(from.Get(), &examined) != 0)
        throw FileOperationError(errno);
    if (!IsUnchanged(examined, expected))
        throw FileOperationError(EAGAIN, "the file changed while it was being copied");

    const std::string directory = ParentDirectoryOf(destination);
    // "." + name + ".XXXXXX" must stay a valid file name.
    std::string path = JoinedPath(directory, "." + TruncatedName(FileNameOf(destination), NAME_MAX - 8) + ".XXXXXX");
    auto temporary = std::make_unique<Temporary>();
    temporary->copy = FileDescriptor(mkostemp(path.data(), O_CLOEXEC));
    if (temporary->copy.Get() < 0)
        ThrowSystemError(errno, "cannot create a file in " + directory);
    if (fstat(temporary->copy.Get(), &temporary->ours) != 0) {
        const int code = errno;
        unlink(path.c_str());
        throw FileOperationError(code);
    }
    temporary->path = path;
    temporary->size = examined.st_size;
    temporary->destination = destination;
    FillCopy(from.Get(), examined, temporary->copy.Get());
    temporary_ = std::move(temporary);
}

PreparedCopy::PreparedCopy(PreparedCopy&&) noexcept = default;
PreparedCopy& PreparedCopy::operator=(PreparedCopy&&) noexcept = default;
PreparedCopy::~PreparedCopy() = default;

off_t PreparedCopy::Size() const
{
    return temporary_->size;
}

void PreparedCopy::Place(std::optional<TrashEntry>& replaced)
{
    Temporary& temporary = *temporary_;
    std::string placing = temporary.path;
    try {
        FlushCopy(temporary.copy, temporary.size);
        // A file swapped out of the destination takes the copy's name on its way to the trash: there
        // it must be visible, and never taken for a copy being written.
        struct stat existing {};
        if (lstat(temporary.destination.c_str(), &existing) == 0) {
            if (const int code = MoveToKeptName(temporary.path, FileNameOf(temporary.destination), placing))
                throw FileOperationError(code);
        }
        replaced = PlaceAtDestination(placing, temporary.destination);
        temporary.gone = true;
    } catch (const FileOperationError&) {
        // Only while that name still holds our copy: after a failed swap it may hold the file that
        // was at the destination.
        RemoveIfStill(placing, temporary.ours);
        temporary.gone = true;
        throw;
    }
}
