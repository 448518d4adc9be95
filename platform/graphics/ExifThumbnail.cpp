/*
 * Walks the segments at a JPEG's head to the first APP1 block that opens with the Exif header,
 * then reads its TIFF structure. IFD0 gives the orientation tag, and IFD1, reached through IFD0's
 * next link, gives the thumbnail's offset and length. Every read goes through Tiff's checked
 * accessors, and a failure means orientation 1 or no thumbnail.
 */
#include "platform/graphics/ExifThumbnail.h"

#include "platform/graphics/JpegSegments.h"
#include "platform/graphics/TiffStructure.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace JpegSegments;

constexpr unsigned kTagOrientation = 0x0112;
constexpr unsigned kTagThumbnailOffset = 0x0201;
constexpr unsigned kTagThumbnailLength = 0x0202;

int Orientation(const Tiff& tiff)
{
    std::uint32_t ifd0 = 0, orientation = 0;
    // The TIFF header's word at 4 gives IFD0's offset; any failed read, or a value outside 1 to 8,
    // falls back to 1.
    if (!tiff.Read32(4, ifd0) || !tiff.Value(ifd0, kTagOrientation, orientation) || orientation < 1 || orientation > 8)
        return 1;
    return static_cast<int>(orientation);
}

std::optional<ByteRange> Thumbnail(const Tiff& tiff)
{
    std::uint32_t ifd0 = 0, ifd1 = 0, offset = 0, length = 0;
    // An IFD1 link of 0 means there is no second directory, hence no thumbnail.
    if (!tiff.Read32(4, ifd0) || !tiff.NextIfd(ifd0, ifd1) || ifd1 == 0 || !tiff.Value(ifd1, kTagThumbnailOffset, offset)
        || !tiff.Value(ifd1, kTagThumbnailLength, length))
        return std::nullopt;
    // Widened to 64 bits so that offset plus length cannot wrap: offset 0xFFFFFFF0 with length
    // 0x20 would wrap to 0x10 in 32 bits and pass.
    if (length < 4 || std::uint64_t(offset) + length > tiff.Size())
        return std::nullopt;
    return ByteRange{offset, length};
}

// Cameras may pad the thumbnail with zeros after its end marker.
bool IsWholeJpeg(const unsigned char* data, std::size_t size)
{
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage)
        return false;
    // Trailing zeros are trimmed, but at least 4 bytes stay, so the end check never reads before
    // the start marker.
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
        // Shifts the offset from the TIFF header to the whole data by adding the block's start and
        // the six header bytes.
        thumbnail->offset += blockStart + sizeof kExifHeader;
        facts.thumbnail = thumbnail;
    }
    return facts;
}

}  // namespace

ExifFacts ReadExif(const unsigned char* data, std::size_t size)
{
    ExifFacts found;
    VisitHeadSegments(data, size,
                      [&](unsigned char marker, const unsigned char* block, std::size_t blockSize, std::size_t blockStart) {
                          if (marker != kApp1)
                              return false;
                          std::optional<ExifFacts> facts = FactsOfExifBlock(block, blockSize, blockStart);
                          if (facts)
                              found = *facts;
                          return facts.has_value();
                      });
    return found;
}

std::optional<ByteRange> FindExifThumbnail(const unsigned char* data, std::size_t size)
{
    return ReadExif(data, size).thumbnail;
}
