#pragma once
#include <cstddef>

// The marker segments at the head of a JPEG file, where cameras put their EXIF and Multi-Picture
// Format blocks. Every read is bounds-checked against the file.
namespace JpegSegments {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kApp1 = 0xE1;
constexpr unsigned char kApp2 = 0xE2;
// Cameras put their blocks first; a file whose first segments are something else is looked at no further.
constexpr int kSegmentsLookedAt = 16;
// The most of a file VisitHeadSegments reads: the start-of-image marker and that many of the largest
// segments.
constexpr std::size_t kHeadBytes = 2 + kSegmentsLookedAt * (2 + 0xFFFF);

// Calls visit(marker, block, blockSize, blockStart) for the segments before the first scan, in file
// order, until it returns true; blockStart is the block's offset in the file. Stops at anything that
// is not a well-formed segment.
template <class Visit>
void VisitHeadSegments(const unsigned char* data, std::size_t size, Visit visit)
{
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage)
        return;
    std::size_t at = 2;
    for (int segment = 0; segment < kSegmentsLookedAt && at + 4 <= size; ++segment) {
        if (data[at] != kMarker)
            return;
        const unsigned char marker = data[at + 1];
        if (marker == kStartOfScan || marker == kEndOfImage)
            return;
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];  // counts itself, not the marker
        if (length < 2 || at + 2 + length > size)
            return;
        if (visit(marker, data + at + 4, length - 2, at + 4))
            return;
        at += 2 + length;
    }
}

}  // namespace JpegSegments
