#pragma once
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/graphics/ExifThumbnail.h"
#include "platform/graphics/RecycledBuffer.h"
#include "platform/runtime/FileDescriptor.h"
#include "platform/runtime/FileVersion.h"

// A picture file's bytes: its head (where a JPEG keeps its header and its EXIF and Multi-Picture Format
// blocks) read when opened, the rest only when a decode needs it. A camera's embedded preview can then
// be shown without reading the 9 MB around it first. The file stays open until it has been read whole,
// so the picture still draws after the file is moved or deleted. Safe from any thread.
class FileContents {
public:
    // Opens fileName and reads its first headBytes. Throws EFOpenError (it cannot be opened or read, or
    // is no regular file) or EInvalidGraphic (over 256 MB: not read).
    FileContents(const std::string& fileName, std::size_t headBytes);
    FileContents(const FileContents&) = delete;
    FileContents& operator=(const FileContents&) = delete;

    // The bytes read when opened: all of them for a file no longer than the head. For the loader only:
    // reading the whole file may move them.
    const unsigned char* Head() const { return FBuffer.Data(); }
    std::size_t HeadSize() const { return FHeadSize; }
    // The size when opened.
    std::size_t Size() const { return static_cast<std::size_t>(FIdentity.size); }
    const FileVersion& Identity() const { return FIdentity; }

    // A copy of range (which lies within Size()), read from the file unless read already. Throws
    // EFOpenError.
    std::vector<unsigned char> Range(ByteRange range) const;

    // The whole file, read to its end by the first call (rather than trusting the size: the file may be
    // growing while a camera copies it) and read again from its start if it changed meanwhile. Throws
    // EFOpenError or EInvalidGraphic, the same on every call.
    struct Bytes {
        const unsigned char* data;
        std::size_t size;
    };
    Bytes Whole() const;

private:
    void ReadRest() const;

    std::string FFileName;
    FileVersion FIdentity;
    std::size_t FHeadSize = 0;
    mutable std::mutex FLock;  // guards what follows
    mutable FileDescriptor FFile;  // open until read whole
    mutable RecycledBuffer FBuffer;
    mutable std::size_t FSize = 0;
    mutable bool FWhole = false;
    mutable std::exception_ptr FFailure;
};
