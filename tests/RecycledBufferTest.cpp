/*
 * Checks that RecycledBuffer reuses freed memory blocks. A destroyed buffer's block serves a later
 * request of about the same size. A block is never handed to two live buffers. A small request
 * leaves a large freed block for the next large one. The last test checks that TJPEGImage bitmaps
 * drawn at natural size, which use this memory, keep their pixels while their image lives.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "platform/graphics/JpegImage.h"
#include "platform/graphics/RecycledBuffer.h"
#include "tests/support/JpegFixtures.h"

TEST(RecycledBuffer, MemoryLetGoOfServesTheNextPictureOfAboutTheSameSize)
{
    unsigned char* first = nullptr;
    {
        RecycledBuffer photo(40'000'000);
        first = photo.Data();
        // The capacity may be larger than the request.
        EXPECT_GE(photo.Capacity(), 40'000'000u);
    }
    RecycledBuffer slightlyLarger(41'000'000);
    // A request 1'000'000 bytes larger still gets the freed block.
    EXPECT_EQ(slightlyLarger.Data(), first);
    RecycledBuffer another(40'000'000);  // the first is taken: never handed out twice
    EXPECT_NE(another.Data(), first);
}

TEST(RecycledBuffer, ASmallRequestDoesNotTakeALargeBlock)
{
    unsigned char* large = nullptr;
    {
        RecycledBuffer zoom(96'000'000);
        large = zoom.Data();
    }
    // 1.5 MB must come from elsewhere, leaving the 96 MB block for the next 96 MB request.
    RecycledBuffer preview(1'500'000);
    EXPECT_NE(preview.Data(), large);
    RecycledBuffer nextZoom(96'000'000);
    EXPECT_EQ(nextZoom.Data(), large);
}

// Bitmaps drawn at natural size live in recycled memory: one still shown must never be written over
// by the next decode.
TEST(RecycledBuffer, BitmapsStillShownKeepTheirPixels)
{
    QTemporaryDir folder;
    const std::uint32_t colours[] = {0xC02020, 0x20C020, 0x2020C0};
    std::vector<std::unique_ptr<TJPEGImage>> images;
    QImage canvas(1024, 768, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (std::uint32_t colour : colours) {
        // Every photo is written to the same path, each one loaded before the next write replaces
        // it.
        const std::string path = QDir(folder.path()).filePath("p.jpg").toStdString();
        WriteBytes(path, MakeJpeg({.width = 1024, .height = 768, .solid = colour}));
        images.push_back(std::make_unique<TJPEGImage>());
        images.back()->LoadFromFile(path);
        // Drawing at the full 1024 x 768 makes the image decode its bitmap.
        images.back()->Draw(painter, {0, 0, 1024, 768});
        // After the second image is drawn, the first is destroyed, so its block is free for the
        // third.
        if (colour == colours[1])
            images.erase(images.begin());  // the first goes: its memory serves the last
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QRgb centre = images[i]->Bitmap().pixel(512, 384);
        // After the erase, images[0] holds the second colour and images[1] the third, hence
        // colours[i + 1].
        const std::uint32_t expected = colours[i + 1];
        EXPECT_NEAR(qRed(centre), int(expected >> 16 & 0xFF), 4) << i;
        EXPECT_NEAR(qGreen(centre), int(expected >> 8 & 0xFF), 4) << i;
        EXPECT_NEAR(qBlue(centre), int(expected & 0xFF), 4) << i;
    }
}
