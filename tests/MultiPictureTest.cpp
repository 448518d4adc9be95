/*
 * Tests finding a large preview stored after a JPEG's main picture through a multi-picture entry,
 * and painting it first in the pane. The first two tests build files with WithMultiPicturePreview,
 * which fills MultiPictureFields with the byte positions of the entry's fields. They call
 * FindMultiPicturePreviews with the bytes at hand and the whole file size. Damaging any one field
 * must leave no preview found. LargePreview shows files in the left pane and samples the centre
 * pixel to tell which embedded picture was painted first, then waits for the full picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>

#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/MultiPicture.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A solid-coloured JPEG, so any sampled pixel shows which picture it came from.
Bytes Picture(int width, int height, std::uint32_t colour)
{
    return MakeJpeg({.width = width, .height = height, .solid = colour});
}

}  // namespace

// Orientation 6 is set on the main picture so the test can also check that adding the preview
// leaves the EXIF block readable.
TEST(MultiPicture, ThePreviewIsFoundWhereItsEntrySays)
{
    const Bytes preview = Picture(300, 200, 0x00FF00);
    MultiPictureFields fields;
    const Bytes file = WithMultiPicturePreview(WithExifOrientation(Picture(600, 400, 0xFF0000), 6), preview, &fields);
    // The second argument is how many bytes are at hand and the third is the file's size; here
    // both are the whole file.
    const std::vector<ByteRange> found = FindMultiPicturePreviews(file.data(), file.size(), file.size());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].size, preview.size());
    EXPECT_EQ(Bytes(file.begin() + found[0].offset, file.begin() + found[0].offset + found[0].size), preview);
    EXPECT_EQ(ReadExif(file.data(), file.size()).orientation, 6) << "the EXIF block before it is still read";

    // Found from the head alone, before the preview is read.
    const std::vector<ByteRange> fromHead = FindMultiPicturePreviews(file.data(), found[0].offset, file.size());
    // Only the bytes before the preview are at hand. The same offset and size are still found, so
    // the entry is judged against the file size given, not against the bytes at hand.
    ASSERT_EQ(fromHead.size(), 1u);
    EXPECT_EQ(fromHead[0].offset, found[0].offset);
    EXPECT_EQ(fromHead[0].size, found[0].size);
}

TEST(MultiPicture, DamagedOrForeignEntriesMeanNoPreview)
{
    // Each case writes one field through the positions in MultiPictureFields, so every damage hits
    // exactly the byte range named by its description.
    struct Case {
        const char* damage;
        std::function<void(Bytes&, const MultiPictureFields&)> apply;
    };
    // Every case must end with no preview. The last case keeps the main picture whole but cuts the
    // file 200 bytes past the byte-order mark, before the preview.
    const Case cases[] = {
        {"offset beyond the file", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.offset, 0xFFFFFFF0u); }},
        {"length beyond the file", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.length, 0x7FFFFFFFu); }},
        {"offset into the main picture", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.offset, 40); }},
        {"offset of the primary picture", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.offset, 0); }},
        {"a disparity image, not a preview", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.attribute, 0x00020002); }},
        {"not JPEG data", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.attribute, 0x01010002); }},
        {"entry table beyond the block", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.entryCount, 16 * 60); }},
        {"entry count no multiple of 16", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.entryCount, 33); }},
        {"absurd entry count", [](Bytes& b, const MultiPictureFields& f) { PutLittleEndian32(b, f.entryCount, 0xFFFFFFF0u); }},
        {"no byte-order mark", [](Bytes& b, const MultiPictureFields& f) { b[f.endian] = 'X'; }},
        {"cut after the main picture", [](Bytes& b, const MultiPictureFields& f) { b.resize(f.endian + 200); }},
    };
    // Each case builds a fresh file, so the damages never add up.
    for (const Case& c : cases) {
        MultiPictureFields fields;
        Bytes file = WithMultiPicturePreview(Picture(600, 400, 0xFF0000), Picture(300, 200, 0x00FF00), &fields);
        c.apply(file, fields);
        EXPECT_TRUE(FindMultiPicturePreviews(file.data(), file.size(), file.size()).empty()) << c.damage;
    }
    // A picture with no multi-picture block yields an empty list, not an error.
    const Bytes plain = Picture(600, 400, 0xFF0000);
    EXPECT_TRUE(FindMultiPicturePreviews(plain.data(), plain.size(), plain.size()).empty());
}

// A camera's large preview gives sharp first pixels: it is painted at once in place of the EXIF
// thumbnail when it covers the box and has the picture's shape; the picture itself follows.
class LargePreview : public PaneFixture {
protected:
    // Three clearly different colours let the centre pixel tell the main picture, the EXIF
    // thumbnail and the large preview apart.
    static constexpr std::uint32_t kPicture = 0x2060C0;
    static constexpr std::uint32_t kThumbnail = 0xE0A020;
    static constexpr std::uint32_t kPreview = 0x30C050;

    // Grabs the image widget as painted and samples its middle pixel.
    QRgb Centre() const
    {
        const QImage shot = left_.image->Widget(PlatformOnly())->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2);
    }
    // Each channel may differ by 8 from the expected value. For example, kPreview 0x30C050 expects
    // red 48, green 192 and blue 80, each plus or minus 8.
    static bool Near(QRgb actual, std::uint32_t expected)
    {
        return std::abs(qRed(actual) - int(expected >> 16 & 0xFF)) <= 8 && std::abs(qGreen(actual) - int(expected >> 8 & 0xFF)) <= 8
               && std::abs(qBlue(actual) - int(expected & 0xFF)) <= 8;
    }
};

// The main picture is 1200 x 800. A 600 x 400 preview has its 3:2 shape and covers the box. The
// 150 x 100 preview has the shape but is too small, and the 600 x 300 one is 2:1, so both of these
// fall back to the thumbnail.
TEST_F(LargePreview, TheFirstPixelsComeFromTheBestEmbeddedPicture)
{
    struct Case {
        const char* what;
        int width, height;  // of the large preview
        std::uint32_t first;
    };
    const Case cases[] = {
        {"a preview covering the box", 600, 400, kPreview},
        {"a preview smaller than the box: the thumbnail", 150, 100, kThumbnail},
        {"a preview of another shape: the thumbnail", 600, 300, kThumbnail},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case writes a new file. name.substr(7) drops "photos/" to leave the entry name,
        // e.g. "0.jpg".
        const std::string name = "photos/" + std::to_string(n++) + ".jpg";
        std::filesystem::create_directories(Path("photos"));
        WriteBytes(Path(name), MakeJpeg({.width = 1200, .height = 800, .solid = kPicture,
                                         .exifThumbnail = ExifThumbnailSpec{.solid = kThumbnail},
                                         .largePreview = ExifThumbnailSpec{.width = c.width, .height = c.height, .solid = kPreview}}));
        // Setting the directory again reloads the list, so it holds the file written for this
        // case.
        left_.list->SetDirectory(Path("photos"));
        left_.list->ShowPicture(left_.list->Items().IndexOf(name.substr(7)));
        EXPECT_TRUE(Near(Centre(), c.first)) << c.what << std::hex << " " << Centre();
        // Whichever draft was painted, the sharp picture is still owed until the decode finishes.
        EXPECT_TRUE(left_.image->SharpPictureOwed()) << c.what;
        UntilPicturesArrive();
        EXPECT_TRUE(Near(Centre(), kPicture)) << c.what << ": the picture itself follows";
        // The reported width is the main picture's 1200, whichever draft was painted first.
        EXPECT_EQ(left_.list->PictureWidth(), 1200) << c.what;
    }
    EXPECT_TRUE(reports_.empty());
}

// A damaged preview is passed over for the thumbnail, without a word.
TEST_F(LargePreview, ADamagedPreviewFallsBackToTheThumbnail)
{
    // The file carries a working EXIF thumbnail, so the fallback has something to paint.
    Bytes withThumbnail = WithExifThumbnail(Picture(1200, 800, kPicture), Picture(160, 107, kThumbnail));
    const Bytes preview = Picture(600, 400, kPreview);
    // The broken preview keeps the real preview's length, so the entry's offset and size stay
    // within the file and only decoding fails.
    Bytes broken(preview.begin(), preview.begin() + 2);
    broken.resize(preview.size(), 0x00);  // its start marker, then nothing a decoder takes
    std::filesystem::create_directories(Path("photos"));
    WriteBytes(Path("photos/a.jpg"), WithMultiPicturePreview(withThumbnail, broken));
    left_.list->SetDirectory(Path("photos"));
    left_.list->ShowPicture(0);
    EXPECT_TRUE(Near(Centre(), kThumbnail)) << std::hex << Centre();
    UntilPicturesArrive();
    EXPECT_TRUE(Near(Centre(), kPicture));
    EXPECT_TRUE(reports_.empty());
}
