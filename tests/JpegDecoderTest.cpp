/*
 * Tests the JPEG decoder's entry points: reading the natural size from the header, choosing a
 * scale in eighths that covers a wanted size, decoding into rows the caller supplies, and the
 * errors and cancellation it reports. Every input is built in memory by MakeJpeg and the other
 * fixture helpers, so sizes, colours and damage are known exactly. A decode asks a callback for
 * its rows once the decoded size is known, and the callback answers with a start pointer and a
 * stride; the Decode helper answers with a packed buffer of one word a pixel. Failures are checked
 * by message text: libjpeg errors read "JPEG error #" and the library's message code, and refused
 * pictures carry their own message.
 */
#include "platform/graphics/JpegDecoder.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/JpegFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// A decode into a plain buffer, one 32-bit word a pixel, rows packed.
struct Decoded {
    JpegSize size;
    std::vector<std::uint32_t> pixels;
    // Row-major lookup, y times width plus x, so it needs size set and pixels holding width*height
    // words, as Decode's callback arranges.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
};

Decoded Decode(const std::vector<unsigned char>& jpeg, int scale)
{
    Decoded result;
    // The callback is handed the decoded size and sizes pixels to width*height zeroed words. Its
    // stride of width*4 bytes leaves no padding, so At can index rows directly; result.size then
    // takes the size DecodeJpeg returns.
    result.size = DecodeJpeg(jpeg.data(), jpeg.size(), scale, [&result](JpegSize size) {
        result.pixels.assign(static_cast<std::size_t>(size.width) * size.height, 0);
        return JpegRows{reinterpret_cast<unsigned char*>(result.pixels.data()), static_cast<std::ptrdiff_t>(size.width) * 4};
    });
    return result;
}

// Turns the EJPEGError from ReadJpegSize into its message so tests can compare texts with
// EXPECT_EQ; data whose header reads gives "no error", and any other exception type passes
// through.
std::string ErrorOf(const std::vector<unsigned char>& data)
{
    try {
        ReadJpegSize(data.data(), data.size());
    } catch (const EJPEGError& error) {
        return error.what();
    }
    return "no error";
}

// The text the decoder is expected to report for a libjpeg message code, such as JERR_NO_SOI.
std::string JpegError(int code)
{
    return "JPEG error #" + std::to_string(code);
}

// Largest difference of one channel between two 0xFFRRGGBB words; the alpha byte must be opaque.
int Distance(std::uint32_t actual, std::uint32_t expectedRgb)
{
    // A pixel whose alpha is not 0xFF starts at 255, the largest possible difference, so it fails
    // any tolerance. Shifts 0, 8 and 16 pick blue, green and red; for example 0xFFE08231 against
    // 0xE08030 gives 1, 2 and 0, so 2.
    int worst = (actual >> 24) == 0xFF ? 0 : 255;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expectedRgb >> shift & 0xFF)));
    return worst;
}

TEST(JpegDecoder, ReadsTheNaturalSizeFromTheHeader)
{
    // Baseline, progressive, a one-pixel grayscale file and an Adobe CMYK file taller than wide,
    // so a swapped width and height would fail the comparison.
    const JpegSpec recipes[] = {
        {.width = 640, .height = 480},
        {.width = 33, .height = 17, .progressive = true},
        {.width = 1, .height = 1, .colourSpace = JpegColourSpace::Grayscale},
        {.width = 480, .height = 640, .colourSpace = JpegColourSpace::AdobeCmyk},
    };
    for (const JpegSpec& recipe : recipes) {
        const std::vector<unsigned char> jpeg = MakeJpeg(recipe);
        EXPECT_EQ(ReadJpegSize(jpeg.data(), jpeg.size()), (JpegSize{recipe.width, recipe.height})) << recipe.width << "x" << recipe.height;
    }
}

TEST(JpegDecoder, ChoosesTheSmallestScaleCoveringTheWantedSize)
{
    struct Case {
        JpegSize natural, wanted;
        int scale;
        JpegSize decoded;
    };
    // The decoded side is the natural side times scale/8, rounded up. For 6000x4000, scale 1 gives
    // 750x500, which covers 184x123, while 751 wide needs scale 2. For 3000x2001, scale 4 gives
    // 3000x2000, one row short, so 5 gives 3750x2500. 1001/8 is 125.125, rounded to 126. A wanted
    // size of 0x0 still yields scale 1, where 100/8 = 12.5 rounds to 13, and a wanted size above
    // natural stops at 8.
    const Case cases[] = {
        {{6000, 4000}, {184, 123}, 1, {750, 500}},    // hover preview of a camera file
        {{4000, 6000}, {128, 192}, 1, {500, 750}},    // portrait preview
        {{6000, 4000}, {751, 500}, 2, {1500, 1000}},  // one pixel more than an eighth
        {{6000, 4000}, {1000, 700}, 2, {1500, 1000}},
        {{6000, 4000}, {3000, 2001}, 5, {3750, 2500}},
        {{6000, 4000}, {6000, 4000}, 8, {6000, 4000}},  // natural size, as the zoom draws
        {{1001, 667}, {126, 84}, 1, {126, 84}},         // libjpeg rounds the scaled size up
        {{100, 100}, {200, 200}, 8, {100, 100}},        // larger than natural: full size, then enlarged
        {{100, 100}, {0, 0}, 1, {13, 13}},
    };
    for (const Case& c : cases) {
        const int scale = ChooseJpegScale(c.natural, c.wanted);
        EXPECT_EQ(scale, c.scale) << c.natural.width << "x" << c.natural.height << " into " << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(ScaledJpegSize(c.natural, scale), c.decoded) << "scale " << scale;
    }
}

TEST(JpegDecoder, DecodesAtEveryScaleToTheSizeItPredicts)
{
    // 1001x667 leaves a fraction at most scales, so a prediction that rounds differently from
    // libjpeg fails here.
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 1001, .height = 667});
    for (int scale = 1; scale <= 8; ++scale)
        EXPECT_EQ(Decode(jpeg, scale).size, ScaledJpegSize({1001, 667}, scale)) << "scale " << scale;
}

TEST(JpegDecoder, KeepsASolidColourInEveryColourSpace)
{
    constexpr std::uint32_t orange = 0xE08030;
    constexpr std::uint32_t orangeAsGray = 0x959595;  // (224*77 + 128*150 + 48*29) >> 8
    struct Case {
        JpegColourSpace space;
        bool progressive;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {JpegColourSpace::YCbCr, false, orange},     {JpegColourSpace::YCbCr, true, orange},
        {JpegColourSpace::Grayscale, false, orangeAsGray}, {JpegColourSpace::AdobeCmyk, false, orange},
        {JpegColourSpace::AdobeCmyk, true, orange}, {JpegColourSpace::AdobeYcck, false, orange},
    };
    for (const Case& c : cases) {
        // Every pixel of a solid picture is compared, so a wrong channel order or colour
        // conversion anywhere shows. The tolerance of 4 per channel absorbs the loss of the round
        // trip at quality 95.
        const Decoded decoded =
            Decode(MakeJpeg({.width = 40, .height = 24, .quality = 95, .progressive = c.progressive, .colourSpace = c.space, .solid = orange}), 8);
        int worst = 0;
        for (std::uint32_t pixel : decoded.pixels)
            worst = std::max(worst, Distance(pixel, c.expected));
        EXPECT_LE(worst, 4) << "colour space " << static_cast<int>(c.space) << (c.progressive ? ", progressive" : "");
    }
}

TEST(JpegDecoder, WritesRowsAtTheCallersStrideAndNothingBetween)
{
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 10, .height = 6, .solid = 0x0000FF});
    // Each row's 24 trailing bytes are pre-filled with 0xAB and must survive: the decoder may
    // write only width*4 bytes a row and must step by the caller's stride, not by the row width.
    constexpr std::ptrdiff_t stride = 64;  // 40 bytes of pixels, 24 of the caller's own
    std::vector<unsigned char> buffer(stride * 6, 0xAB);
    DecodeJpeg(jpeg.data(), jpeg.size(), 8, [&buffer](JpegSize) { return JpegRows{buffer.data(), stride}; });
    for (int y = 0; y < 6; ++y) {
        std::uint32_t first;
        // Copying the word out keeps the read free of alignment assumptions; in native byte order
        // it is the 0xFFRRGGBB word that Distance expects.
        std::memcpy(&first, &buffer[y * stride], 4);
        EXPECT_LE(Distance(first, 0x0000FF), 4) << "row " << y;
        for (std::ptrdiff_t x = 40; x < stride; ++x)
            ASSERT_EQ(buffer[y * stride + x], 0xAB) << "row " << y << " byte " << x;
    }
}

TEST(JpegDecoder, ReportsDataThatIsNoJpegWithTheDecodersMessageCode)
{
    const std::string text = "This is a text file.\n";
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 64, .height = 64});
    // A PNG and a text file both lack the start-of-image marker, so the header read fails with
    // JERR_NO_SOI; an empty buffer fails earlier with JERR_INPUT_EMPTY. The 100-byte cut only has
    // to give some libjpeg code, since which one depends on where in the tables it falls.
    EXPECT_EQ(ErrorOf(MakePng(8, 8)), JpegError(JERR_NO_SOI));
    EXPECT_EQ(ErrorOf({text.begin(), text.end()}), JpegError(JERR_NO_SOI));
    EXPECT_EQ(ErrorOf({}), JpegError(JERR_INPUT_EMPTY));
    // Cut inside the tables: the stream ends before any picture.
    EXPECT_TRUE(std::regex_match(ErrorOf(Truncated(jpeg, 100)), std::regex("JPEG error #[0-9]+"))) << ErrorOf(Truncated(jpeg, 100));
}

TEST(JpegDecoder, KeepsWhatATruncatedFileHolds)
{
    for (bool progressive : {false, true}) {
        const std::vector<unsigned char> jpeg = MakeJpeg({.width = 256, .height = 256, .progressive = progressive});
        const Decoded whole = Decode(jpeg, 8);
        Decoded cut;
        // Decoding three quarters of the file must not throw and must keep the full size; the
        // pixels the file no longer holds are filled in, not reported.
        ASSERT_NO_THROW(cut = Decode(Truncated(jpeg, jpeg.size() * 3 / 4), 8)) << "progressive " << progressive;
        ASSERT_EQ(cut.size, whole.size);
        // A progressive file's later scans are lost as well, so only the baseline rows are
        // compared exactly.
        if (!progressive) {  // a baseline file cut short keeps its top rows exactly
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 256; ++x)
                    ASSERT_EQ(cut.At(x, y), whole.At(x, y)) << x << "," << y;
        }
        // Proves the cut really lost data, so the test cannot pass on an intact file.
        EXPECT_NE(cut.pixels, whole.pixels) << "progressive " << progressive;
    }
}

TEST(JpegDecoder, RefusesPicturesTooLargeBeforeAllocatingThem)
{
    struct Case {
        int side;
        bool progressive;
        int scale;
    };
    // WithClaimedSize puts these sides into the header of a 16x16 file, so the refusal has to come
    // from the size alone, before any pixel data is read. A progressive decode keeps the
    // coefficients of the natural size whatever the scale, which is why even scale 1 is refused
    // for 24000x24000.
    const Case cases[] = {
        {65000, false, 8},  // a 4-gigapixel bitmap
        {65000, true, 1},   // libjpeg would hold every coefficient, 12 GB, even for an eighth
        {24000, true, 1},   // 1.7 GB of coefficients
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> huge =
            WithClaimedSize(MakeJpeg({.width = 16, .height = 16, .progressive = c.progressive}), c.side, c.side);
        // Reading the header still reports the claimed size; only decoding refuses.
        ASSERT_EQ(ReadJpegSize(huge.data(), huge.size()), (JpegSize{c.side, c.side}));
        bool rowsAsked = false;
        try {
            DecodeJpeg(huge.data(), huge.size(), c.scale, [&rowsAsked](JpegSize) {
                rowsAsked = true;
                return JpegRows{};
            });
            ADD_FAILURE() << "no error for " << c.side << (c.progressive ? ", progressive" : "");
        } catch (const EInvalidGraphic& error) {
            const std::string side = std::to_string(c.side);
            EXPECT_EQ(error.what(), "The picture is too large to show (" + side + " \u00d7 " + side + " pixels)");
        }
        // The callback never runs, so the caller is never asked to allocate a buffer for the huge
        // picture.
        EXPECT_FALSE(rowsAsked) << c.side;
    }
}

TEST(JpegDecoder, RefusesThePictureWhenNoRowsCanBeHad)
{
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 30, .height = 20});
    try {
        // Returning an empty JpegRows is how a caller that cannot get a buffer declines; the
        // decoder then reports the decoded size, here 30x20 at scale 8, as too large to show.
        DecodeJpeg(jpeg.data(), jpeg.size(), 8, [](JpegSize) { return JpegRows{}; });
        FAIL() << "no error";
    } catch (const EInvalidGraphic& error) {
        EXPECT_STREQ(error.what(), "The picture is too large to show (30 \u00d7 20 pixels)");
    }
}

}  // namespace

// A decode told to stop leaves through libjpeg's error path with nothing wrong reported: before any
// row when cancelled early (a progressive file is stopped while its scans are read), between rows
// when cancelled on the way.
TEST(JpegDecoder, StopsWhenCancelled)
{
    struct Case {
        const char* what;
        bool progressive;
        bool cancelAtFirstRow;  // else cancelled before the decode starts
    };
    for (const Case& c : {Case{"baseline, before", false, false}, Case{"progressive, before", true, false},
                          Case{"baseline, between rows", false, true}, Case{"progressive, between rows", true, true}}) {
        const std::vector<unsigned char> jpeg = MakeJpeg({.width = 640, .height = 480, .progressive = c.progressive});
        // For the "before" cases the flag is already set, so no row is requested; for "between
        // rows" the callback sets it, and the decoder must notice before it reaches the last row.
        std::atomic<bool> cancel = !c.cancelAtFirstRow;
        std::vector<std::uint32_t> pixels;
        bool rowsAsked = false;
        EXPECT_THROW(DecodeJpeg(jpeg.data(), jpeg.size(), 8, [&](JpegSize size) {
            rowsAsked = true;
            pixels.assign(static_cast<std::size_t>(size.width) * size.height, 0);
            cancel = true;
            return JpegRows{reinterpret_cast<unsigned char*>(pixels.data()), static_cast<std::ptrdiff_t>(size.width) * 4};
        }, JpegDamage::Tolerated, &cancel), JpegDecodeCancelled) << c.what;
        EXPECT_EQ(rowsAsked, c.cancelAtFirstRow) << c.what;
        // A decoded pixel always has alpha 0xFF and so is never 0, so a last word still 0 shows
        // that the final row was never written.
        if (c.cancelAtFirstRow)
            EXPECT_EQ(pixels.back(), 0u) << c.what << ": the last row was decoded";
    }
    // Not cancelled, the same decode runs to its end.
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = 64, .height = 48, .solid = 0x2060C0});
    // The same call with an uncancelled flag must return the full 64x48 size.
    std::atomic<bool> cancel = false;
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size(), 8, [&](JpegSize size) {
        pixels.assign(static_cast<std::size_t>(size.width) * size.height, 0);
        return JpegRows{reinterpret_cast<unsigned char*>(pixels.data()), static_cast<std::ptrdiff_t>(size.width) * 4};
    }, JpegDamage::Tolerated, &cancel), (JpegSize{64, 48}));
    // The solid colour decodes to an opaque, non-zero word, so this shows the last row was
    // written.
    EXPECT_NE(pixels.back(), 0u);
}
