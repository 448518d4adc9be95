/*
 * Builds JPEG byte streams for tests: libjpeg encodes a noisy photo-like pattern, a solid colour
 * or four coloured quadrants described by a JpegSpec. MakeJpeg then wraps the encoded pixels with
 * an EXIF APP1 block (orientation and an optional JPEG thumbnail) and, when asked, an MPF APP2
 * block pointing at a second, larger preview picture appended after the primary. Encoding errors
 * leave libjpeg through longjmp and come out as std::invalid_argument. The remaining helpers cut a
 * stream short, rewrite the frame size it claims, patch little-endian words at the byte offsets
 * that WithExifThumbnail and WithMultiPicturePreview report, make a small PNG and write bytes to a
 * file.
 */
#include "tests/support/JpegFixtures.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <jpeglib.h>

namespace {

// The manager must stay the first member: libjpeg keeps a pointer to it, and JumpOut casts that
// pointer back to the whole struct to reach the jump buffer.
struct EncoderErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

// Installed as error_exit, which libjpeg expects never to return; it jumps back to the setjmp in
// Encode, which then throws.
[[noreturn]] void JumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<EncoderErrors*>(info->err)->jump, 1);
}

struct Rgb {
    int r, g, b;
};

// Smooth light and colour across the frame plus per-pixel noise, mostly in brightness like a sensor's.
// The noise is what makes the file as large as a camera's; gradients alone compress to almost nothing.
class PhotoPattern {
public:
    // Precomputes one colour offset per column and per row; t runs from 0 to 1, and max(1, n - 1)
    // keeps a one-pixel side from dividing by zero. For width 5, x = 4 gives t = 1 and the offsets
    // {90, -11, 0}.
    PhotoPattern(int width, int height) : FAcross(width), FDown(height)
    {
        for (int x = 0; x < width; ++x) {
            const double t = static_cast<double>(x) / std::max(1, width - 1);
            FAcross[x] = {static_cast<int>(90 * t), static_cast<int>(40 * std::sin(6.0 * t)), static_cast<int>(70 * (1 - t))};
        }
        for (int y = 0; y < height; ++y) {
            const double t = static_cast<double>(y) / std::max(1, height - 1);
            FDown[y] = {static_cast<int>(60 * std::cos(4.0 * t)), static_cast<int>(100 * t), static_cast<int>(50 * t * t)};
        }
    }

    // Each call draws one random number, so the pixels depend on calling order, which Encode keeps
    // row by row, left to right. luma lies in -16..15 and is added to all three channels; chroma
    // lies in -4..3 and is added to red and taken from blue.
    Rgb At(int x, int y)
    {
        const unsigned random = Next();
        const int luma = static_cast<int>(random & 31) - 16;
        const int chroma = static_cast<int>((random >> 5) & 7) - 4;
        return {Clamp(60 + FAcross[x].r + FDown[y].r + luma + chroma),
                Clamp(50 + FAcross[x].g + FDown[y].g + luma),
                Clamp(40 + FAcross[x].b + FDown[y].b + luma - chroma)};
    }

private:
    static int Clamp(int value) { return std::clamp(value, 0, 255); }

    // Three shifts and XORs of a 32-bit state; from this nonzero seed the sequence is the same on
    // every run.
    unsigned Next()  // xorshift32: fixed sequence, so every run makes the same file
    {
        FState ^= FState << 13;
        FState ^= FState >> 17;
        FState ^= FState << 5;
        return FState;
    }

    std::vector<Rgb> FAcross;
    std::vector<Rgb> FDown;
    unsigned FState = 2463534242u;
};

// Grayscale uses one channel and both Adobe spaces four; YCbCr is fed to the encoder as three RGB
// channels.
int ComponentsOf(JpegColourSpace space)
{
    switch (space) {
    case JpegColourSpace::Grayscale:
        return 1;
    case JpegColourSpace::AdobeCmyk:
    case JpegColourSpace::AdobeYcck:
        return 4;
    case JpegColourSpace::YCbCr:
        break;
    }
    return 3;
}

// Writes one pixel in the encoder's input layout for the colour space.
void Store(Rgb colour, JpegColourSpace space, unsigned char* out)
{
    switch (space) {
    case JpegColourSpace::Grayscale:
        // The weights add up to 256, so the shift divides by 256: white (255, 255, 255) stays 255.
        out[0] = static_cast<unsigned char>((colour.r * 77 + colour.g * 150 + colour.b * 29) >> 8);
        return;
    case JpegColourSpace::AdobeCmyk:
    case JpegColourSpace::AdobeYcck: {
        // Inverted ink: the black channel holds the brightest component, the others are relative to it.
        const int brightest = std::max({colour.r, colour.g, colour.b});
        // Rounds to the nearest step and gives 0 for a black pixel instead of dividing by zero.
        // Example: (100, 50, 0) has brightest 100, giving 255, 128 and 0 with 100 in the fourth
        // channel.
        auto relative = [brightest](int value) {
            return static_cast<unsigned char>(brightest == 0 ? 0 : (value * 255 + brightest / 2) / brightest);
        };
        out[0] = relative(colour.r);
        out[1] = relative(colour.g);
        out[2] = relative(colour.b);
        out[3] = static_cast<unsigned char>(brightest);
        return;
    }
    case JpegColourSpace::YCbCr:
        break;
    }
    // YCbCr input is plain RGB; libjpeg converts it to YCbCr itself.
    out[0] = static_cast<unsigned char>(colour.r);
    out[1] = static_cast<unsigned char>(colour.g);
    out[2] = static_cast<unsigned char>(colour.b);
}

// Owns the libjpeg compressor and the output buffer that jpeg_mem_dest allocates; the destructor
// releases both, and copying is deleted so the buffer cannot be freed twice.
struct Compressor {
    jpeg_compress_struct info{};
    EncoderErrors errors{};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;

    // jpeg_std_error fills in the default handlers first; only error_exit is replaced, so
    // libjpeg's message formatting stays available to ThrowError.
    Compressor() { info.err = jpeg_std_error(&errors.manager); errors.manager.error_exit = JumpOut; }
    ~Compressor()
    {
        jpeg_destroy_compress(&info);
        std::free(output);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Runs after the longjmp back into Encode and turns libjpeg's last message into the exception.
    [[noreturn]] void ThrowError()
    {
        char message[JMSG_LENGTH_MAX];
        errors.manager.format_message(reinterpret_cast<j_common_ptr>(&info), message);
        throw std::invalid_argument(std::string("Cannot make the JPEG: ") + message);
    }
};

}  // namespace

namespace {

// Splits 0xRRGGBB into its three 8-bit channels.
Rgb FromHex(std::uint32_t colour)
{
    return {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour & 0xFF)};
}

// Where the stored pixel (x, y) of a w x h frame is shown, as EXIF Orientation turns it.
std::pair<int, int> ShownAt(int orientation, int x, int y, int w, int h)
{
    // Orientations 5 to 8 swap the axes. Example: orientation 6 on a 4 x 2 frame shows stored (0,
    // 0) at (1, 0); any value outside 2..8 leaves the pixel where it is.
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {h - 1 - y, x};
    case 7: return {h - 1 - y, w - 1 - x};
    case 8: return {y, w - 1 - x};
    default: return {x, y};
    }
}

// Picks the quadrant from where the pixel appears after orientation, not where it is stored, so
// the displayed picture has colours 0 to 3 at top-left, top-right, bottom-left and bottom-right
// whatever the orientation.
Rgb QuadrantColour(const JpegSpec& recipe, int x, int y)
{
    const int orientation = recipe.orientation.value_or(1);
    const auto [shownX, shownY] = ShownAt(orientation, x, y, recipe.width, recipe.height);
    const bool swapped = orientation >= 5 && orientation <= 8;
    const int shownWidth = swapped ? recipe.height : recipe.width;
    const int shownHeight = swapped ? recipe.width : recipe.height;
    // In a shown width of 4, x = 2 gives 4 >= 4 and so the right half; rows past the middle add 2.
    const int quadrant = (shownX * 2 >= shownWidth ? 1 : 0) + (shownY * 2 >= shownHeight ? 2 : 0);
    return FromHex((*recipe.quadrants)[quadrant]);
}

// setjmp has to sit in a frame that is still live while libjpeg runs; when JumpOut jumps back here
// with 1, ThrowError throws. Creating the compressor after setjmp means errors there are caught
// too.
void Encode(Compressor& compressor, const JpegSpec& recipe, PhotoPattern& pattern, std::vector<unsigned char>& row)
{
    jpeg_compress_struct& info = compressor.info;
    if (setjmp(compressor.errors.jump))
        compressor.ThrowError();
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &compressor.output, &compressor.outputSize);
    info.image_width = static_cast<JDIMENSION>(recipe.width);
    info.image_height = static_cast<JDIMENSION>(recipe.height);
    info.input_components = ComponentsOf(recipe.colourSpace);
    // The encoder's input space follows the component count; for AdobeYcck the CMYK input is then
    // stored as YCCK by jpeg_set_colorspace.
    info.in_color_space = info.input_components == 1 ? JCS_GRAYSCALE : info.input_components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (recipe.colourSpace == JpegColourSpace::AdobeYcck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // Quality goes through jpeg_set_quality with baseline-compatible tables forced.
    jpeg_set_quality(&info, recipe.quality, TRUE);
    if (recipe.progressive)
        jpeg_simple_progression(&info);
    // A restart marker after every restartRows rows of MCUs; zero leaves restart markers off.
    info.restart_in_rows = recipe.restartRows;
    jpeg_start_compress(&info, TRUE);
    // One scanline per pass, reusing the one row buffer; the row number comes from libjpeg's
    // next_scanline.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < recipe.width; ++x) {
            const int y = static_cast<int>(info.next_scanline);
            // Quadrants win over a solid colour, and either wins over the noisy pattern.
            const Rgb colour = recipe.quadrants ? QuadrantColour(recipe, x, y)
                               : recipe.solid   ? FromHex(*recipe.solid)
                                                : pattern.At(x, y);
            Store(colour, recipe.colourSpace, &row[static_cast<std::size_t>(x) * info.input_components]);
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
}

}  // namespace

namespace {

// The pixels alone, without any EXIF block.
std::vector<unsigned char> Encoded(const JpegSpec& recipe)
{
    // Negative sizes are clamped to zero for the pattern and the row buffer, so those sizes
    // allocate nothing.
    const int width = std::max(0, recipe.width);
    PhotoPattern pattern(width, std::max(0, recipe.height));
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * ComponentsOf(recipe.colourSpace));
    Compressor compressor;
    Encode(compressor, recipe, pattern, row);
    // The bytes are copied out before the Compressor destructor frees libjpeg's buffer.
    return {compressor.output, compressor.output + compressor.outputSize};
}

}  // namespace

namespace {
std::vector<unsigned char> WithoutLargePreview(const JpegSpec& recipe);
}

// The large preview is a copy of the recipe with its own size and no progressive scans, so it
// keeps the orientation and colour space. A solid colour given for the preview needs the quadrants
// dropped, since Encode would otherwise still prefer them.
std::vector<unsigned char> MakeJpeg(const JpegSpec& recipe)
{
    if (!recipe.largePreview)
        return WithoutLargePreview(recipe);
    // Stored turned as the picture is, like the thumbnail.
    JpegSpec preview = recipe;
    preview.width = recipe.largePreview->width;
    preview.height = recipe.largePreview->height;
    preview.progressive = false;
    if (recipe.largePreview->solid) {
        preview.solid = recipe.largePreview->solid;
        preview.quadrants.reset();
    }
    return WithMultiPicturePreview(WithoutLargePreview(recipe), Encoded(preview));
}

namespace {
// A thumbnail always brings an EXIF block, with orientation 1 when none is set; without one, an
// EXIF block is added only when an orientation is set.
std::vector<unsigned char> WithoutLargePreview(const JpegSpec& recipe)
{
    if (recipe.exifThumbnail) {
        // The thumbnail is stored turned as the picture is.
        JpegSpec thumbnail = recipe;
        thumbnail.width = recipe.exifThumbnail->width;
        thumbnail.height = recipe.exifThumbnail->height;
        thumbnail.progressive = false;
        if (recipe.exifThumbnail->solid) {
            thumbnail.solid = recipe.exifThumbnail->solid;
            thumbnail.quadrants.reset();
        }
        return WithExifThumbnail(Encoded(recipe), Encoded(thumbnail), nullptr, recipe.orientation.value_or(1));
    }
    if (recipe.orientation)
        return WithExifOrientation(Encoded(recipe), *recipe.orientation);
    return Encoded(recipe);
}
}  // namespace

// keep is capped at the stream's size, so a larger value gives back the whole stream.
std::vector<unsigned char> Truncated(const std::vector<unsigned char>& jpeg, std::size_t keep)
{
    return {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(keep, jpeg.size()))};
}

// Only the low 16 bits of each dimension are written. Throws when the walk runs out of bytes or
// finds a segment not starting with 0xFF before any frame header.
std::vector<unsigned char> WithClaimedSize(std::vector<unsigned char> jpeg, int width, int height)
{
    // Walk the marker segments after SOI up to the start-of-frame: FFC0 to FFCF, except FFC4
    // (Huffman tables), FFC8 (reserved) and FFCC (arithmetic coding conditions).
    std::size_t at = 2;
    // Nine bytes from at must exist, since the size fields end at at + 8.
    while (at + 9 <= jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned char marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Marker, segment length (2), sample precision (1), then height and width, big-endian.
            jpeg[at + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[at + 6] = static_cast<unsigned char>(height);
            jpeg[at + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[at + 8] = static_cast<unsigned char>(width);
            return jpeg;
        }
        // The length field counts itself but not the marker: an APP0 segment of length 16 at 2
        // moves the walk to 20.
        at += 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    throw std::invalid_argument("No frame header in the JPEG data");
}

namespace {

// Writes the 16-bit value in either byte order; TIFF bodies here use little-endian and JPEG
// segment lengths big-endian.
void Append16(std::vector<unsigned char>& bytes, unsigned value, bool bigEndian)
{
    const auto high = static_cast<unsigned char>(value >> 8), low = static_cast<unsigned char>(value);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
}

// Always little-endian, matching the "II" TIFF headers these blocks use.
void Append32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// One IFD entry: tag, type (3 SHORT, 4 LONG), count 1 and the value, little-endian.
void AppendEntry(std::vector<unsigned char>& bytes, unsigned tag, unsigned type, std::uint32_t value)
{
    // 12 bytes in all; a SHORT value sits in the low two bytes of the 4-byte field, which
    // little-endian order puts first.
    Append16(bytes, tag, false);
    Append16(bytes, type, false);
    Append32(bytes, 1);
    Append32(bytes, value);
}

}  // namespace

// at() throws std::out_of_range when any of the four bytes lies past the end.
void PutLittleEndian32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

namespace {

// The APP1 block goes straight after SOI and everything after the input's SOI follows unchanged;
// offsets inside the TIFF body count from its "II" header.
std::vector<unsigned char> WithExif(const std::vector<unsigned char>& jpeg, int orientation, const std::vector<unsigned char>* thumbnail,
                                    ExifThumbnailFields* fields)
{
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        throw std::invalid_argument("Not a JPEG stream");
    // TIFF header (8), IFD0 with the orientation (2 + 12 + 4), IFD1 with compression, offset and
    // length (2 + 3 * 12 + 4), then the thumbnail.
    constexpr std::uint32_t ifd0 = 8, ifd1 = ifd0 + 18, thumbnailAt = ifd1 + 42;
    // With ifd0 = 8, IFD1 starts at 26 and the thumbnail at 68, both relative to the TIFF header.
    std::vector<unsigned char> tiff = {'I', 'I', 42, 0};
    Append32(tiff, ifd0);
    Append16(tiff, 1, false);
    AppendEntry(tiff, 0x0112, 3, static_cast<std::uint32_t>(orientation));
    // A next-IFD offset of 0 ends the chain when there is no thumbnail.
    Append32(tiff, thumbnail ? ifd1 : 0);
    if (thumbnail) {
        Append16(tiff, 3, false);
        AppendEntry(tiff, 0x0103, 3, 6);  // compression: JPEG
        // The thumbnail's offset and length tags, as LONGs.
        AppendEntry(tiff, 0x0201, 4, thumbnailAt);
        AppendEntry(tiff, 0x0202, 4, static_cast<std::uint32_t>(thumbnail->size()));
        Append32(tiff, 0);
        tiff.insert(tiff.end(), thumbnail->begin(), thumbnail->end());
    }

    // The length counts its own two bytes, "Exif\0\0" and the TIFF body, whose fixed part is 68
    // bytes, so a thumbnail may be at most 65459 bytes.
    const std::size_t segmentLength = 2 + 6 + tiff.size();
    if (segmentLength > 0xFFFF)
        throw std::invalid_argument("The thumbnail does not fit in an EXIF block");
    std::vector<unsigned char> out = {0xFF, 0xD8, 0xFF, 0xE1};
    Append16(out, static_cast<unsigned>(segmentLength), true);
    out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
    // The TIFF header starts at byte 12: SOI, APP1 marker, length and the six-byte Exif name.
    const std::size_t tiffHeader = out.size();
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    // Absolute positions in the result: the next-IFD pointer at 34, the thumbnail offset value at
    // 60, its length value at 72 and the thumbnail itself at 80.
    if (fields)
        *fields = {.tiffHeader = tiffHeader,
                   .nextIfdOffset = tiffHeader + ifd1 - 4,
                   .thumbnailOffset = tiffHeader + ifd1 + 2 + 12 + 8,
                   .thumbnailLength = tiffHeader + ifd1 + 2 + 24 + 8,
                   .thumbnail = tiffHeader + thumbnailAt};
    return out;
}

}  // namespace

std::vector<unsigned char> WithExifThumbnail(const std::vector<unsigned char>& jpeg, const std::vector<unsigned char>& thumbnail,
                                             ExifThumbnailFields* fields, int orientation)
{
    return WithExif(jpeg, orientation, &thumbnail, fields);
}

std::vector<unsigned char> WithExifOrientation(const std::vector<unsigned char>& jpeg, int orientation)
{
    return WithExif(jpeg, orientation, nullptr, nullptr);
}

// Inserts an MPF APP2 block after SOI and after an APP1 block that directly follows it, then
// appends the preview after the primary picture's end.
std::vector<unsigned char> WithMultiPicturePreview(const std::vector<unsigned char>& jpeg, const std::vector<unsigned char>& preview,
                                                   MultiPictureFields* fields)
{
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        throw std::invalid_argument("Not a JPEG stream");
    // After SOI and an EXIF block, as cameras order them.
    std::size_t at = 2;
    // Only an APP1 segment right after SOI is stepped over; anything else puts the MPF block
    // directly after SOI.
    if (jpeg[2] == 0xFF && jpeg[3] == 0xE1)
        at += 2 + (std::size_t(jpeg[4]) << 8 | jpeg[5]);
    // MP header (8), the index IFD with version, number of images and MP Entry (2 + 3 * 12 + 4),
    // then two 16-byte entries.
    constexpr std::uint32_t ifd = 8, entries = ifd + 2 + 36 + 4;
    // The MP index IFD at 8 holds three entries: version "0100", image count 2, and 32 bytes of MP
    // entries at offset 50.
    std::vector<unsigned char> mp = {'I', 'I', 42, 0};
    Append32(mp, ifd);
    Append16(mp, 3, false);
    Append16(mp, 0xB000, false);
    Append16(mp, 7, false);
    Append32(mp, 4);
    mp.insert(mp.end(), {'0', '1', '0', '0'});
    AppendEntry(mp, 0xB001, 4, 2);
    Append16(mp, 0xB002, false);
    Append16(mp, 7, false);
    Append32(mp, 32);
    Append32(mp, entries);
    Append32(mp, 0);
    // 2 for the length, 4 for "MPF\0", 50 bytes of header and IFD, and 32 bytes of entries: 88.
    const std::size_t segmentLength = 2 + 4 + mp.size() + 32;
    // Position of the "II" field, which MPF offsets are measured from: two marker bytes, two
    // length bytes and "MPF\0" after the insertion point.
    const std::size_t endian = at + 4 + 4;
    // The primary picture's size once the APP2 marker and segment are in, which is also where the
    // preview starts in the result.
    const std::size_t mainSize = jpeg.size() + 2 + segmentLength;
    // The primary picture, then the preview (a large thumbnail, Full HD class).
    Append32(mp, 0x20030000);
    Append32(mp, static_cast<std::uint32_t>(mainSize));
    Append32(mp, 0);
    Append32(mp, 0);
    Append32(mp, 0x00010002);
    Append32(mp, static_cast<std::uint32_t>(preview.size()));
    Append32(mp, static_cast<std::uint32_t>(mainSize - endian));
    Append32(mp, 0);

    // Order of the result: the input up to the insertion point, the APP2 block, the rest of the
    // input, then the preview.
    std::vector<unsigned char> out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), {0xFF, 0xE2});
    Append16(out, static_cast<unsigned>(segmentLength), true);
    out.insert(out.end(), {'M', 'P', 'F', 0});
    out.insert(out.end(), mp.begin(), mp.end());
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    out.insert(out.end(), preview.begin(), preview.end());
    // Absolute positions of the image count's value and of the second entry's attribute, size and
    // offset fields.
    if (fields)
        *fields = {.endian = endian,
                   .entryCount = endian + ifd + 2 + 24 + 4,
                   .attribute = endian + entries + 16,
                   .length = endian + entries + 20,
                   .offset = endian + entries + 24};
    return out;
}

// A PNG of one colour at the given size, encoded in memory by Qt.
std::vector<unsigned char> MakePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0x336699);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray& bytes = buffer.data();
    return {bytes.begin(), bytes.end()};
}

// Replaces any file already there; a failed open or write leaves the stream failed, so flush
// reports it and a std::runtime_error is thrown.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        throw std::runtime_error("Cannot write " + path);
}
