/*
 * Reads EXIF facts from a JPEG held in memory. ReadExif walks the segments after start-of-image:
 * at most sixteen, and never past a scan or end marker. It uses the first APP1 block whose Exif
 * header and byte order read, taking the orientation from the first directory and the thumbnail's
 * byte range from the second. The thumbnail is kept only when its bytes form a whole JPEG, and its
 * offset is recounted from the start of the file. Any malformed segment gives default facts.
 */
#include "platform/ExifThumbnail.h"

#include "platform/TiffStructure.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kApp1 = 0xE1;
constexpr unsigned kTagOrientation = 0x0112;
constexpr unsigned kTagThumbnailOffset = 0x0201;
constexpr unsigned kTagThumbnailLength = 0x0202;
// Cameras put the EXIF block first; a file whose first segments are something else is looked at no further.
constexpr int kSegmentsLookedAt = 16;

int Orientation(const Tiff& tiff)
{
    std::uint32_t ifd0 = 0, orientation = 0;
    // A missing tag, or a value outside 1 to 8, counts as 1.
    if (!tiff.Read32(4, ifd0) || !tiff.Value(ifd0, kTagOrientation, orientation) || orientation < 1 || orientation > 8)
        return 1;
    return static_cast<int>(orientation);
}

std::optional<ByteRange> Thumbnail(const Tiff& tiff)
{
    std::uint32_t ifd0 = 0, ifd1 = 0, offset = 0, length = 0;
    // A zero link after the first directory means there is no second one, and so no thumbnail.
    if (!tiff.Read32(4, ifd0) || !tiff.NextIfd(ifd0, ifd1) || ifd1 == 0 || !tiff.Value(ifd1, kTagThumbnailOffset, offset)
        || !tiff.Value(ifd1, kTagThumbnailLength, length))
        return std::nullopt;
    // The sum is taken in 64 bits so a huge offset cannot wrap past the size check. Fewer than
    // four bytes cannot hold both a start marker and an end marker.
    if (length < 4 || std::uint64_t(offset) + length > tiff.Size())
        return std::nullopt;
    return ByteRange{offset, length};
}

// Cameras may pad the thumbnail with zeros after its end marker.
bool IsWholeJpeg(const unsigned char* data, std::size_t size)
{
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage)
        return false;
    // Stripping stops at four bytes, so the two end bytes checked next never overlap the start
    // marker.
    while (size > 4 && data[size - 1] == 0)
        --size;
    return data[size - 2] == kMarker && data[size - 1] == kEndOfImage;
}

// The facts of one APP1 block, or nothing when it is not an EXIF block.
std::optional<ExifFacts> FactsOfExifBlock(const unsigned char* data, std::size_t size, std::size_t blockStart)
{
    static constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (size < sizeof kExifHeader || std::memcmp(data, kExifHeader, sizeof kExifHeader) != 0)
        return std::nullopt;
    Tiff tiff(data + sizeof kExifHeader, size - sizeof kExifHeader);
    if (!tiff.ReadByteOrder())
        return std::nullopt;
    ExifFacts facts;
    facts.orientation = Orientation(tiff);
    std::optional<ByteRange> thumbnail = Thumbnail(tiff);
    if (thumbnail && IsWholeJpeg(tiff.Data() + thumbnail->offset, thumbnail->size)) {
        // The range was counted from the TIFF start. An APP1 at file offset 2 has its data at 6
        // and its TIFF at 12, so a thumbnail at 100 lies at 112 in the file.
        thumbnail->offset += blockStart + sizeof kExifHeader;
        facts.thumbnail = thumbnail;
    }
    return facts;
}

}  // namespace

ExifFacts ReadExif(const unsigned char* data, std::size_t size)
{
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage)
        return {};
    std::size_t at = 2;
    // Four bytes must remain for a marker and its two length bytes.
    for (int segment = 0; segment < kSegmentsLookedAt && at + 4 <= size; ++segment) {
        if (data[at] != kMarker)
            return {};
        const unsigned char marker = data[at + 1];
        if (marker == kStartOfScan || marker == kEndOfImage)
            return {};
        // The length is big-endian and includes its own two bytes: 0x00 0x10 gives 16, so the next
        // segment starts 18 bytes on.
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];  // counts itself, not the marker
        if (length < 2 || at + 2 + length > size)
            return {};
        if (marker == kApp1)
            if (std::optional<ExifFacts> facts = FactsOfExifBlock(data + at + 4, length - 2, at + 4))
                return *facts;
        at += 2 + length;
    }
    return {};
}

std::optional<ByteRange> FindExifThumbnail(const unsigned char* data, std::size_t size)
{
    return ReadExif(data, size).thumbnail;
}
