#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr unsigned kTiffTypeShort = 3;
inline constexpr unsigned kTiffTypeLong = 4;
inline constexpr unsigned kTiffTypeUndefined = 7;

// A TIFF structure, as EXIF and Multi-Picture Format blocks hold one: every read is bounds-checked
// against the block, whatever the offsets in it say.
class Tiff {
public:
    static constexpr std::size_t kEntrySize = 12;

    Tiff(const unsigned char* data, std::size_t size) : FData(data), FSize(size) {}

    bool ReadByteOrder()
    {
        if (FSize < 8)
            return false;
        if (FData[0] == 'I' && FData[1] == 'I')
            FBigEndian = false;
        else if (FData[0] == 'M' && FData[1] == 'M')
            FBigEndian = true;
        else
            return false;
        std::uint32_t magic = 0;
        return Read16(2, magic) && magic == 42;
    }

    bool Read16(std::uint64_t at, std::uint32_t& value) const
    {
        if (at + 2 > FSize)
            return false;
        const unsigned a = FData[at], b = FData[at + 1];
        value = FBigEndian ? (a << 8 | b) : (b << 8 | a);
        return true;
    }

    bool Read32(std::uint64_t at, std::uint32_t& value) const
    {
        std::uint32_t high = 0, low = 0;
        if (!Read16(at, FBigEndian ? high : low) || !Read16(at + 2, FBigEndian ? low : high))
            return false;
        value = high << 16 | low;
        return true;
    }

    // The offset of the IFD that follows the one at ifd; false when ifd does not fit.
    bool NextIfd(std::uint64_t ifd, std::uint32_t& next) const
    {
        std::uint32_t count = 0;
        return Read16(ifd, count) && Read32(ifd + 2 + count * kEntrySize, next);
    }

    // The value of a SHORT or LONG entry with the tag, of the IFD at ifd.
    bool Value(std::uint64_t ifd, unsigned tag, std::uint32_t& value) const
    {
        std::uint32_t count = 0;
        if (!Read16(ifd, count))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = ifd + 2 + i * kEntrySize;
            std::uint32_t entryTag = 0, type = 0, items = 0;
            if (!Read16(entry, entryTag) || !Read16(entry + 2, type) || !Read32(entry + 4, items))
                return false;
            if (entryTag != tag)
                continue;
            if (items != 1)
                return false;
            if (type == kTiffTypeShort)
                return Read16(entry + 8, value);
            return type == kTiffTypeLong && Read32(entry + 8, value);
        }
        return false;
    }

    // The type, item count and the position of the value field (the value itself, or the offset of the
    // value when it is longer than 4 bytes) of the entry with the tag, of the IFD at ifd.
    bool Entry(std::uint64_t ifd, unsigned tag, std::uint32_t& type, std::uint32_t& items, std::uint64_t& valueField) const
    {
        std::uint32_t count = 0;
        if (!Read16(ifd, count))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = ifd + 2 + i * kEntrySize;
            std::uint32_t entryTag = 0;
            if (!Read16(entry, entryTag) || !Read16(entry + 2, type) || !Read32(entry + 4, items))
                return false;
            if (entryTag == tag) {
                valueField = entry + 8;
                return true;
            }
        }
        return false;
    }

    const unsigned char* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

private:
    const unsigned char* FData;
    std::size_t FSize;
    bool FBigEndian = false;
};

