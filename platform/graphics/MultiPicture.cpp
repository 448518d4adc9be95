/*
 * Finds a camera's large-thumbnail previews without reading them. VisitHeadSegments walks the
 * head's segments to the first APP2 block that starts with "MPF\0". Its remainder is read as a
 * TIFF structure, whose MP Entry table lists one 16-byte entry per stored picture. PreviewsOf
 * keeps only the JPEG entries of the two large-thumbnail kinds whose bytes lie inside the file.
 */
#include "platform/graphics/MultiPicture.h"

#include "platform/graphics/JpegSegments.h"
#include "platform/graphics/TiffStructure.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace JpegSegments;

constexpr unsigned kTagMpEntry = 0xB002;
constexpr std::size_t kMpEntrySize = 16;
// Cameras write a handful; a table claiming more is not read further.
constexpr std::uint32_t kMostEntries = 64;
// The MP Entry attribute: bits 24-26 the data format (0 is JPEG), the low 24 bits the image's type.
constexpr std::uint32_t kFormatMask = 0x07000000;
constexpr std::uint32_t kTypeMask = 0x00FFFFFF;
constexpr std::uint32_t kLargeThumbnailVga = 0x010001;
constexpr std::uint32_t kLargeThumbnailFullHd = 0x010002;

// The previews listed by one MPF block whose byte-order mark lies at file position endian.
std::vector<ByteRange> PreviewsOf(const Tiff& tiff, std::size_t endian, const unsigned char* head, std::size_t headSize,
                                  std::size_t fileSize)
{
    std::uint32_t ifd = 0, type = 0, items = 0, table = 0;
    std::uint64_t field = 0;
    // Any missing piece, a count that is not a whole number of entries, or more than kMostEntries
    // entries yields no previews at all. The table's position is read through the entry's field.
    if (!tiff.Read32(4, ifd) || !tiff.Entry(ifd, kTagMpEntry, type, items, field) || type != kTiffTypeUndefined
        || items % kMpEntrySize != 0 || items / kMpEntrySize > kMostEntries || !tiff.Read32(field, table))
        return {};
    std::vector<ByteRange> previews;
    for (std::uint32_t i = 0; i < items / kMpEntrySize; ++i) {
        // Computed in 64 bits, so a table offset near 4 GB plus i*16 cannot wrap around.
        const std::uint64_t entry = std::uint64_t(table) + i * kMpEntrySize;
        std::uint32_t attribute = 0, length = 0, offset = 0;
        // A truncated entry means the table cannot be trusted, so the previews found before it are
        // dropped too.
        if (!tiff.Read32(entry, attribute) || !tiff.Read32(entry + 4, length) || !tiff.Read32(entry + 8, offset))
            return {};
        const std::uint32_t kind = attribute & kTypeMask;
        // A nonzero format is not JPEG. Any other type, such as the main picture's, is not a
        // preview.
        if ((attribute & kFormatMask) != 0 || (kind != kLargeThumbnailVga && kind != kLargeThumbnailFullHd))
            continue;
        // Offsets count from the byte-order mark; the first picture, the main one, has none.
        const std::uint64_t start = std::uint64_t(endian) + offset;
        // Example: the mark at file position 30 and offset 5000 give start 5030. With length
        // 200000, the file must be at least 205030 bytes long.
        if (offset == 0 || length < 4 || start + length > fileSize)
            continue;
        // Only a start that lies within head can be checked here.
        if (start + 2 <= headSize && (head[start] != kMarker || head[start + 1] != kStartOfImage))
            continue;
        previews.push_back({static_cast<std::size_t>(start), length});
    }
    return previews;
}

}  // namespace

std::vector<ByteRange> FindMultiPicturePreviews(const unsigned char* head, std::size_t headSize, std::size_t fileSize)
{
    static constexpr unsigned char kMpfHeader[4] = {'M', 'P', 'F', 0};
    std::vector<ByteRange> previews;
    VisitHeadSegments(head, headSize,
                      [&](unsigned char marker, const unsigned char* block, std::size_t blockSize, std::size_t blockStart) {
                          // Returning false passes over other segments and keeps the walk going.
                          if (marker != kApp2 || blockSize < sizeof kMpfHeader
                              || std::memcmp(block, kMpfHeader, sizeof kMpfHeader) != 0)
                              return false;
                          Tiff tiff(block + sizeof kMpfHeader, blockSize - sizeof kMpfHeader);
                          // The first MPF block ends the walk even when its byte order is
                          // unreadable. Its byte-order mark sits just after the 4-byte header, at
                          // blockStart + 4 in the file.
                          if (tiff.ReadByteOrder())
                              previews = PreviewsOf(tiff, blockStart + sizeof kMpfHeader, head, headSize, fileSize);
                          return true;
                      });
    return previews;
}
