#pragma once
#include <cstddef>
#include <sys/types.h>
#include <utility>

// An open file descriptor, closed when its owner goes. -1 holds none.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : FFd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(FFd, other.FFd);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }

    // Closes now: on some filesystems a failed delayed write shows only here. 0 or an errno.
    [[nodiscard]] int Close();

private:
    int FFd;
};

// Writes all of size bytes at offset, retrying short writes. Throws FileOperationError.
void WriteAll(int fd, const void* data, std::size_t size, off_t offset);
