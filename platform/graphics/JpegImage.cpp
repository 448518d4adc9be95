#include "platform/graphics/JpegImage.h"

#include "platform/graphics/JpegSegments.h"
#include "platform/graphics/MultiPicture.h"
#include "platform/runtime/Exceptions.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A draft needs no more; a hostile thumbnail may claim any size. Large previews are decoded scaled
// down, and are bounded by what that decode makes.
constexpr long long kLargestDraftPixels = 2'000'000;
constexpr long long kLargestPreviewPixels = 40'000'000;

// The size of an embedded picture, if it has a readable header of a sensible size.
std::optional<JpegSize> UsableSize(const std::vector<unsigned char>& bytes, long long largest)
{
    try {
        const JpegSize size = ReadJpegSize(bytes.data(), bytes.size());
        if (size.width <= 0 || size.height <= 0 || static_cast<long long>(size.width) * size.height > largest)
            return std::nullopt;
        return size;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Within 1%: a camera rounds its preview's sides to whole pixels, but a crop or a letterboxed
// preview would show another picture than the one decoded after it.
bool SameShape(JpegSize a, JpegSize b)
{
    const long long across = static_cast<long long>(a.width) * b.height;
    const long long down = static_cast<long long>(b.width) * a.height;
    return std::abs(across - down) * 100 <= std::max(across, down);
}

// Decodes at scale into a bitmap whose pixels come from recycled memory and go back to it when the
// last copy of the image goes.
QImage DecodeIntoRecycledBitmap(const unsigned char* data, std::size_t size, int scale, const std::atomic<bool>* cancel)
{
    QImage decoded;
    DecodeJpeg(data, size, scale, [&decoded](JpegSize rowsSize) {
        const qsizetype stride = static_cast<qsizetype>(rowsSize.width) * 4;
        auto* block = new RecycledBuffer(static_cast<std::size_t>(stride) * rowsSize.height);
        decoded = QImage(
            block->Data(), rowsSize.width, rowsSize.height, stride, QImage::Format_RGB32,
            [](void* kept) { delete static_cast<RecycledBuffer*>(kept); }, block);
        if (decoded.isNull())
            delete block;
        return decoded.isNull() ? JpegRows{} : JpegRows{decoded.bits(), decoded.bytesPerLine()};
    }, JpegDamage::Tolerated, cancel);
    return decoded;
}

QImage ScaledTo(const QImage& decoded, QSize size)
{
    if (decoded.size() == size)
        return decoded;
    return decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

JpegSize ToJpegSize(QSize size)
{
    return {size.width(), size.height()};
}

// The picture in contents at size as shown.
QImage Render(const FileContents& contents, JpegSize stored, int orientation, QSize size, const std::atomic<bool>* cancel)
{
    const QSize storedSize = ShownSize(size, orientation);
    const int scale = ChooseJpegScale(stored, ToJpegSize(storedSize));
    const FileContents::Bytes whole = contents.Whole();
    return Orientated(ScaledTo(DecodeIntoRecycledBitmap(whole.data, whole.size, scale, cancel), storedSize), orientation);
}

// The header is read from the head when it lies there, as it does in any camera's file.
JpegSize StoredSize(const FileContents& contents)
{
    if (contents.HeadSize() == 0)
        return {};
    if (contents.HeadSize() < contents.Size()) {
        try {
            return ReadJpegSize(contents.Head(), contents.HeadSize());
        } catch (const std::exception&) {
        }
    }
    const FileContents::Bytes whole = contents.Whole();
    return ReadJpegSize(whole.data, whole.size);
}

}  // namespace

void TJPEGImage::LoadFromFile(const std::string& fileName)
{
    auto contents = std::make_shared<const FileContents>(fileName, JpegSegments::kHeadBytes);
    const JpegSize size = StoredSize(*contents);
    // Read before anything else: reading the whole file for the size above may move the head.
    const unsigned char* head = contents->Head();
    const std::size_t headSize = std::min(contents->HeadSize(), contents->Size());
    const ExifFacts exif = ReadExif(head, headSize);
    std::optional<Embedded> thumbnail;
    if (exif.thumbnail) {
        std::vector<unsigned char> bytes(head + exif.thumbnail->offset, head + exif.thumbnail->offset + exif.thumbnail->size);
        if (std::optional<JpegSize> thumbnailSize = UsableSize(bytes, kLargestDraftPixels))
            thumbnail = Embedded{std::move(bytes), *thumbnailSize};
    }
    std::vector<Embedded> previews;
    for (ByteRange range : FindMultiPicturePreviews(head, headSize, contents->Size())) {
        std::vector<unsigned char> bytes;
        try {
            bytes = contents->Range(range);
        } catch (const std::exception&) {
            continue;  // the picture itself may still be fine, and says so when drawn
        }
        if (std::optional<JpegSize> previewSize = UsableSize(bytes, kLargestPreviewPixels))
            if (SameShape(*previewSize, size))
                previews.push_back({std::move(bytes), *previewSize});
    }
    std::sort(previews.begin(), previews.end(), [](const Embedded& a, const Embedded& b) { return a.size.width < b.size.width; });

    FThumbnail = std::move(thumbnail);
    FPreviews = std::move(previews);
    FOrientation = exif.orientation;
    FIdentity = contents->Identity();
    FContents = std::move(contents);
    FSize = size;
    FBitmap = QImage();
}

void TJPEGImage::Draw(QPainter& painter, const QRect& dest)
{
    if (Empty() || dest.isEmpty())
        return;
    if (FBitmap.size() != dest.size()) {
        FBitmap = QImage();  // its memory goes back first, for this very decode when the size is the same
        FBitmap = Render(*FContents, FSize, FOrientation, dest.size(), nullptr);
    }
    painter.drawImage(dest.topLeft(), FBitmap);
}

DecodeWork TJPEGImage::BitmapWork(QSize size) const
{
    return [contents = FContents, stored = FSize, orientation = FOrientation, size](const std::atomic<bool>& cancel) {
        return Render(*contents, stored, orientation, size, &cancel);
    };
}

bool TJPEGImage::DrawDraft(QPainter& painter, const QRect& dest)
{
    if (Empty() || dest.isEmpty() || FBitmap.size() == dest.size())
        return false;
    const JpegSize stored = ToJpegSize(ShownSize(dest.size(), FOrientation));  // previews are stored as the picture is
    for (auto preview = FPreviews.begin(); preview != FPreviews.end();) {
        if (preview->size.width < stored.width || preview->size.height < stored.height) {
            ++preview;
            continue;
        }
        if (DrawEmbedded(painter, dest, *preview))
            return true;
        preview = FPreviews.erase(preview);  // the picture itself may still be fine
    }
    if (FThumbnail && DrawEmbedded(painter, dest, *FThumbnail))
        return true;
    FThumbnail.reset();
    return false;
}

bool TJPEGImage::DrawEmbedded(QPainter& painter, const QRect& dest, const Embedded& picture) const
{
    const QSize stored = ShownSize(dest.size(), FOrientation);
    try {
        const int scale = ChooseJpegScale(picture.size, ToJpegSize(stored));
        if (static_cast<long long>(ScaledJpegSize(picture.size, scale).width) * ScaledJpegSize(picture.size, scale).height
            > kLargestDraftPixels)
            return false;
        QImage decoded;
        DecodeJpeg(picture.bytes.data(), picture.bytes.size(), scale, [&decoded](JpegSize rowsSize) {
            decoded = QImage(rowsSize.width, rowsSize.height, QImage::Format_RGB32);
            return decoded.isNull() ? JpegRows{} : JpegRows{decoded.bits(), decoded.bytesPerLine()};
        }, JpegDamage::Refused);  // a damaged draft would show what the picture is not
        painter.drawImage(dest.topLeft(), Orientated(ScaledTo(decoded, stored), FOrientation));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
