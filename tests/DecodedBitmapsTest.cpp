#include <gtest/gtest.h>

#include "platform/graphics/DecodedBitmaps.h"

namespace {
QImage Bitmap(int megabytes)
{
    QImage image(512, 512 * megabytes, QImage::Format_RGB32);  // 1 MB a 512 rows
    image.fill(Qt::gray);
    return image;
}
}  // namespace

// Keyed by file version and size; the least recently used go once the pixels pass the budget.
TEST(DecodedBitmaps, FindsByFileAndSizeAndStaysWithinItsBudget)
{
    DecodedBitmaps cache;
    const FileVersion first{1, 100, 9'000'000, 5}, edited{1, 100, 9'000'000, 6}, other{2, 100, 9'000'000, 5};
    cache.Put(first, {184, 123}, Bitmap(1));
    EXPECT_FALSE(cache.Find(first, {184, 123}).isNull());
    EXPECT_TRUE(cache.Find(first, {123, 184}).isNull()) << "another size";
    EXPECT_TRUE(cache.Find(edited, {184, 123}).isNull()) << "another modification time";
    EXPECT_TRUE(cache.Find(other, {184, 123}).isNull()) << "another device";

    for (std::uint64_t inode = 1; inode <= 100; ++inode) {
        cache.Put({3, inode, 1, 1}, {184, 123}, Bitmap(1));
        cache.Find(first, {184, 123});  // used all along: it stays while older ones go
        EXPECT_LE(cache.Bytes(), DecodedBitmaps::kBudgetBytes);
    }
    EXPECT_FALSE(cache.Find({3, 100, 1, 1}, {184, 123}).isNull());
    EXPECT_TRUE(cache.Find({3, 1, 1, 1}, {184, 123}).isNull());
    EXPECT_FALSE(cache.Find(first, {184, 123}).isNull());
}
