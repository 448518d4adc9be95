#pragma once
#include "platform/runtime/FileVersion.h"

#include <QImage>
#include <QSize>

// Bitmaps decoded ahead of need, by the file they show and the size they were drawn for, so that
// showing one of them costs no decode. The least recently used go first once their pixels pass
// the budget. GUI thread only.
class DecodedBitmaps {
public:
    static constexpr long long kBudgetBytes = 64LL << 20;

    // The one shared cache of the program.
    static DecodedBitmaps& Shared();

    void Put(const FileVersion& file, QSize size, const QImage& bitmap);
    // A null image when there is none.
    QImage Find(const FileVersion& file, QSize size);
    bool Holds(const FileVersion& file, QSize size) const;
    // At any size.
    bool Holds(const FileVersion& file) const;
    long long Bytes() const { return FBytes; }
    void Clear();

private:
    struct Entry {
        FileVersion file;
        QSize size;
        QImage bitmap;
    };
    std::vector<Entry> FEntries;  // most recently used last; a few dozen at most
    long long FBytes = 0;
};
