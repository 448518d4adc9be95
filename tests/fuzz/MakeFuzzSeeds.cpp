// Writes the fuzzer's seed corpus into the folder given: small JPEGs of every kind the encoder makes,
// and the damaged and foreign files users meet. The fuzzer mutates from these.

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/JpegFixtures.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Each name becomes a file name in the folder, so two seeds with the same name would leave only
// one file.
std::vector<std::pair<std::string, Bytes>> Seeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    const std::pair<const char*, JpegColourSpace> spaces[] = {
        {"ycbcr", JpegColourSpace::YCbCr},
        {"gray", JpegColourSpace::Grayscale},
        {"cmyk", JpegColourSpace::AdobeCmyk},
        {"ycck", JpegColourSpace::AdobeYcck},
    };
    // Four colour spaces, each baseline and progressive, each at two sizes: 16 seeds, such as
    // "cmyk-progressive-1x1.jpg".
    for (const auto& [spaceName, space] : spaces)
        for (bool progressive : {false, true}) {
            const std::string stem = std::string(spaceName) + (progressive ? "-progressive" : "-baseline");
            // 33 x 17 is no multiple of 8 or 16, so the last row and column of blocks are only
            // partly filled.
            seeds.emplace_back(stem + "-33x17.jpg",
                               MakeJpeg({.width = 33, .height = 17, .quality = 75, .progressive = progressive, .colourSpace = space}));
            // A single pixel of one solid colour, the smallest picture there is.
            seeds.emplace_back(stem + "-1x1.jpg",
                               MakeJpeg({.width = 1, .height = 1, .progressive = progressive, .colourSpace = space, .solid = 0x3366CC}));
        }
    seeds.emplace_back("exif-thumbnail.jpg",
                       MakeJpeg({.width = 40, .height = 30, .quality = 60, .exifThumbnail = ExifThumbnailSpec{.width = 16, .height = 12}}));
    // Main picture, thumbnail and orientation tag together.
    seeds.emplace_back("exif-orientation-6-thumbnail.jpg",
                       MakeJpeg({.width = 40, .height = 24, .quality = 60, .exifThumbnail = ExifThumbnailSpec{.width = 20, .height = 12},
                                 .orientation = 6}));
    // The large preview (24 x 16) lies between the thumbnail (12 x 8) and the main picture (48 x
    // 32) in size.
    seeds.emplace_back("mpf-large-preview.jpg",
                       MakeJpeg({.width = 48, .height = 32, .quality = 60, .exifThumbnail = ExifThumbnailSpec{.width = 12, .height = 8},
                                 .largePreview = ExifThumbnailSpec{.width = 24, .height = 16}}));
    // As cameras write them: an EXIF block with orientation and thumbnail, restart markers.
    seeds.emplace_back("camera-baseline.jpg",
                       MakeJpeg({.width = 64, .height = 48, .quality = 85, .exifThumbnail = ExifThumbnailSpec{.width = 16, .height = 12},
                                 .orientation = 1, .restartRows = 1}));
    seeds.emplace_back("camera-portrait-progressive.jpg",
                       MakeJpeg({.width = 64, .height = 40, .quality = 85, .progressive = true,
                                 .exifThumbnail = ExifThumbnailSpec{.width = 16, .height = 10}, .orientation = 8, .restartRows = 2}));
    // A plain photo with no EXIF block, the base for the damaged seeds below.
    const Bytes photo = MakeJpeg({.width = 48, .height = 32, .quality = 60});
    // Keeps the first half of the bytes, then the first 100 bytes.
    seeds.emplace_back("truncated-half.jpg", Truncated(photo, photo.size() / 2));
    seeds.emplace_back("truncated-in-tables.jpg", Truncated(photo, 100));
    seeds.emplace_back("claims-larger.jpg", WithClaimedSize(photo, 4000, 3000));
    seeds.emplace_back("claims-smaller.jpg", WithClaimedSize(photo, 5, 3));
    // Files that are no JPEG under a .jpg name: a PNG, some text, and the two-byte JPEG
    // start-of-image marker FF D8 alone.
    seeds.emplace_back("a-png.jpg", MakePng(8, 6));
    seeds.emplace_back("text.jpg", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g', '\n'});
    seeds.emplace_back("only-start-marker.jpg", Bytes{0xFF, 0xD8});
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    // Takes exactly one argument; anything else prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Creates missing parent folders too; without an error_code argument it throws
    // filesystem_error if it cannot.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : Seeds())
        WriteBytes((folder / name).string(), bytes);
    return 0;
}
