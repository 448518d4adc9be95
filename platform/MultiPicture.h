#pragma once
#include "platform/ExifThumbnail.h"

#include <cstddef>
#include <vector>

// The large thumbnails a camera stores in a Multi-Picture Format file (APP2 "MPF\0"): previews of the
// picture, 1620 × 1080 pixels and up, written after the main picture's end marker. The data may be
// hostile: every offset is checked like the EXIF block's, and an entry out of place is no preview.
// Each range lies inside the file and starts with a start-of-image marker.
std::vector<ByteRange> FindMultiPicturePreviews(const unsigned char* data, std::size_t size);
