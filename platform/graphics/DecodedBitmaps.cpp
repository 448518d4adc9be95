/*
 * Keeps bitmaps in a vector ordered by last use and keyed by file version and size. Put replaces
 * and evicts from the front, and Find moves a hit to the back, so the front is always the least
 * recently used.
 */
#include "platform/graphics/DecodedBitmaps.h"

#include <algorithm>

DecodedBitmaps& DecodedBitmaps::Shared()
{
    static auto* shared = new DecodedBitmaps;  // never destroyed: pictures may go during the exit
    return *shared;
}

void DecodedBitmaps::Put(const FileVersion& file, QSize size, const QImage& bitmap)
{
    const long long bytes = bitmap.sizeInBytes();
    // A bitmap over the whole budget would evict every entry and then itself, so it is never
    // stored.
    if (bitmap.isNull() || bytes > kBudgetBytes)
        return;
    // Drops an earlier bitmap for the same file and size, so the key stays unique and its bytes
    // are not counted twice.
    std::erase_if(FEntries, [&](const Entry& entry) {
        const bool same = entry.file == file && entry.size == size;
        if (same)
            FBytes -= entry.bitmap.sizeInBytes();
        return same;
    });
    FEntries.push_back({file, size, bitmap});
    FBytes += bytes;
    while (FBytes > kBudgetBytes) {
        FBytes -= FEntries.front().bitmap.sizeInBytes();
        FEntries.erase(FEntries.begin());
    }
}

QImage DecodedBitmaps::Find(const FileVersion& file, QSize size)
{
    auto found = std::find_if(FEntries.begin(), FEntries.end(),
                              [&](const Entry& entry) { return entry.file == file && entry.size == size; });
    if (found == FEntries.end())
        return {};
    // Moves the hit to the back, marking it most recently used.
    std::rotate(found, found + 1, FEntries.end());
    return FEntries.back().bitmap;
}

bool DecodedBitmaps::Holds(const FileVersion& file, QSize size) const
{
    return std::any_of(FEntries.begin(), FEntries.end(),
                       [&](const Entry& entry) { return entry.file == file && entry.size == size; });
}

bool DecodedBitmaps::Holds(const FileVersion& file) const
{
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const Entry& entry) { return entry.file == file; });
}

void DecodedBitmaps::Clear()
{
    FEntries.clear();
    FBytes = 0;
}
