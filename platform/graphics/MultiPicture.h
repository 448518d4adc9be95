#pragma once
#include "platform/graphics/ExifThumbnail.h"

#include <cstddef>
#include <vector>

// The large thumbnails a camera stores in a Multi-Picture Format file (APP2 "MPF\0"): previews of the
// picture, 1620 × 1080 pixels and up, written after the main picture's end marker. The data may be
// hostile: every offset is checked like the EXIF block's, and an entry out of place is no preview.
// head is the file's first bytes, JpegSegments::kHeadBytes of them or all, and fileSize its size: the
// previews need not be read to be found. Each range lies inside the file; one that starts within head
// starts with a start-of-image marker, and the others are for their reader to check.
std::vector<ByteRange> FindMultiPicturePreviews(const unsigned char* head, std::size_t headSize, std::size_t fileSize);
