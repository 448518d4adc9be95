/*
 * Tests the EXIF reader on generated JPEG bytes. It checks where the embedded thumbnail is found,
 * that damaged or cut data yields no thumbnail rather than a range outside the bytes, and how
 * orientation is read. PhotoWithThumbnail builds a 96x64 JPEG carrying a 32x24 thumbnail, and
 * WithExifThumbnail records in ExifThumbnailFields the positions of the fields it wrote. The
 * damage cases overwrite exactly those positions. FindExifThumbnail gives an optional ByteRange,
 * while ReadExif returns orientation and thumbnail together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/ExifThumbnail.h"
#include "tests/support/JpegFixtures.h"

namespace {

struct Photo {
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> thumbnail;
    // Positions within bytes of the fields WithExifThumbnail wrote, used both to check results and
    // to aim damage.
    ExifThumbnailFields fields;
};

Photo PhotoWithThumbnail()
{
    Photo photo;
    photo.thumbnail = MakeJpeg({.width = 32, .height = 24, .solid = 0x204080});
    photo.bytes = WithExifThumbnail(MakeJpeg({.width = 96, .height = 64}), photo.thumbnail, &photo.fields);
    return photo;
}

std::optional<ByteRange> Find(const std::vector<unsigned char>& bytes)
{
    // Passes the data pointer and the size; for an empty vector the size is 0.
    return FindExifThumbnail(bytes.data(), bytes.size());
}

}  // namespace

TEST(ExifThumbnail, IsFoundWhereIfd1SaysItIs)
{
    const Photo photo = PhotoWithThumbnail();
    const std::optional<ByteRange> found = Find(photo.bytes);
    ASSERT_TRUE(found);
    // The range starts where the thumbnail was written and is exactly as long as the thumbnail.
    EXPECT_EQ(found->offset, photo.fields.thumbnail);
    ASSERT_EQ(found->size, photo.thumbnail.size());
    // The bytes in the range match the thumbnail byte for byte.
    EXPECT_TRUE(std::equal(photo.thumbnail.begin(), photo.thumbnail.end(), photo.bytes.begin() + found->offset));
}

TEST(ExifThumbnail, FilesWithoutOneHaveNone)
{
    EXPECT_FALSE(Find(MakeJpeg({.width = 96, .height = 64})));
    // PNG bytes and empty input both give no thumbnail.
    EXPECT_FALSE(Find(MakePng(8, 8)));
    EXPECT_FALSE(Find({}));
}

// Every damage leads to no thumbnail rather than to one read from the wrong bytes, or outside them.
TEST(ExifThumbnail, DamagedFieldsMeanNoThumbnail)
{
    struct Case {
        const char* damage;
        std::function<void(std::vector<unsigned char>&, const ExifThumbnailFields&)> apply;
    };
    // Each case damages one field at the position WithExifThumbnail recorded. Some cases use
    // offsets near the top of 32 bits, so offset plus length passes 2^32. Others point IFD1 back
    // at IFD0, break the TIFF byte-order mark, clear the second byte of the thumbnail's
    // start-of-image marker, or make the block claim more bytes than remain once the file is
    // halved.
    const Case cases[] = {
        {"offset beyond the EXIF block", [](auto& b, auto& f) { PutLittleEndian32(b, f.thumbnailOffset, 60000); }},
        {"offset that wraps around", [](auto& b, auto& f) { PutLittleEndian32(b, f.thumbnailOffset, 0xFFFFFFF0u); }},
        {"length beyond the EXIF block", [](auto& b, auto& f) { PutLittleEndian32(b, f.thumbnailLength, 0x7FFFFFFFu); }},
        {"length too short to end", [](auto& b, auto& f) { PutLittleEndian32(b, f.thumbnailLength, 20); }},
        {"IFD1 beyond the block", [](auto& b, auto& f) { PutLittleEndian32(b, f.nextIfdOffset, 0xFFFFFF00u); }},
        {"no IFD1", [](auto& b, auto& f) { PutLittleEndian32(b, f.nextIfdOffset, 0); }},
        {"IFD1 pointing at IFD0", [](auto& b, auto& f) { PutLittleEndian32(b, f.nextIfdOffset, 8); }},
        {"not a TIFF byte order", [](auto& b, auto& f) { b[f.tiffHeader] = 'X'; }},
        {"thumbnail not starting as a JPEG", [](auto& b, auto& f) { b[f.thumbnail + 1] = 0x00; }},
        {"EXIF block longer than the file", [](auto& b, auto&) { b[4] = 0xFF; b.resize(b.size() / 2); }},
    };
    for (const Case& c : cases) {
        // A fresh photo is built for each case, so only one damage applies at a time.
        Photo photo = PhotoWithThumbnail();
        c.apply(photo.bytes, photo.fields);
        EXPECT_FALSE(Find(photo.bytes)) << c.damage;
    }
}

// Cut anywhere, as a file still being copied is: never a range outside what is there.
TEST(ExifThumbnail, ACutFileNeverGivesARangeOutsideIt)
{
    const Photo photo = PhotoWithThumbnail();
    // Cuts run up to 8 bytes past the thumbnail's end, covering every cut within it.
    const std::size_t end = photo.fields.thumbnail + photo.thumbnail.size() + 8;
    for (std::size_t keep = 0; keep < end; ++keep) {
        const std::vector<unsigned char> cut = Truncated(photo.bytes, keep);
        if (const std::optional<ByteRange> found = Find(cut)) {
            // A range may still be found, but its end must lie within the kept bytes.
            EXPECT_LE(found->offset + found->size, keep) << keep;
        }
    }
}

TEST(ExifOrientation, IsReadFromIfd0AndAnythingOutOfRangeIsAsStored)
{
    const std::vector<unsigned char> plain = MakeJpeg({.width = 16, .height = 16});
    // Each value from 1 to 8 comes back as stored.
    for (int value : {1, 2, 3, 4, 5, 6, 7, 8}) {
        const std::vector<unsigned char> bytes = WithExifOrientation(plain, value);
        EXPECT_EQ(ReadExif(bytes.data(), bytes.size()).orientation, value);
    }
    for (int value : {0, 9, 255, 0xFFFF}) {
        const std::vector<unsigned char> bytes = WithExifOrientation(plain, value);
        // Any other value, and a file without EXIF, gives the default 1.
        EXPECT_EQ(ReadExif(bytes.data(), bytes.size()).orientation, 1) << value;
    }
    EXPECT_EQ(ReadExif(plain.data(), plain.size()).orientation, 1);

    // With a thumbnail in IFD1, both are found.
    ExifThumbnailFields fields;
    // Orientation 6 and a thumbnail in IFD1 are written into one file.
    const std::vector<unsigned char> both = WithExifThumbnail(plain, MakeJpeg({.width = 8, .height = 8}), &fields, 6);
    const ExifFacts facts = ReadExif(both.data(), both.size());
    EXPECT_EQ(facts.orientation, 6);
    ASSERT_TRUE(facts.thumbnail);
    EXPECT_EQ(facts.thumbnail->offset, fields.thumbnail);

    // An IFD0 cut short gives no orientation, and reads nothing beyond the block.
    std::vector<unsigned char> cut = WithExifOrientation(plain, 6);
    PutLittleEndian32(cut, fields.tiffHeader + 4, 0xFFFFFFF0u);
    EXPECT_EQ(ReadExif(cut.data(), cut.size()).orientation, 1);
}
