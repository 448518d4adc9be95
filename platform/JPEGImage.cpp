#include "platform/JPEGImage.h"

#include "platform/Exceptions.h"
#include "platform/MultiPicture.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName, int error)
{
    throw EFOpenError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

using FileBytes = TJPEGImage::FileBytes;

// Beyond any photo a camera or an editor writes, and within what the decoder's own bounds allow
// beside it: reading a larger file whole could take all the memory there is.
constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

[[noreturn]] void ThrowFileTooLarge(const std::string& fileName)
{
    throw EInvalidGraphic("The file \"" + fileName + "\" is too large to be a picture (more than "
                          + std::to_string(kMaxFileBytes >> 20) + " MB)");
}

FileBytes ReadWholeFile(const std::string& fileName)
{
    // Without O_NONBLOCK, opening a pipe named like a photo would wait for a writer for ever.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowFileError("Cannot open file", fileName, errno);
    struct FileCloser {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer{fd};

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        ThrowFileError("Cannot read file", fileName, errno);
    if (S_ISDIR(status.st_mode))
        ThrowFileError("Cannot read file", fileName, EISDIR);
    // A device or a pipe may never end (a link to /dev/zero).
    if (!S_ISREG(status.st_mode))
        throw EFOpenError("Cannot read file \"" + fileName + "\": it is not a regular file");
    if (static_cast<std::size_t>(status.st_size) > kMaxFileBytes)
        ThrowFileTooLarge(fileName);
    // One byte more than expected, so that the end shows without a second buffer.
    FileBytes bytes{RecycledBuffer(static_cast<std::size_t>(status.st_size) + 1), 0, FileVersion::Of(status)};
    // Read to the end rather than trust the size: the file may be growing while a camera copies it.
    for (;;) {
        if (bytes.size == bytes.buffer.Capacity()) {
            if (bytes.size > kMaxFileBytes)
                ThrowFileTooLarge(fileName);
            RecycledBuffer larger(std::min(2 * bytes.buffer.Capacity(), kMaxFileBytes + 1));
            std::memcpy(larger.Data(), bytes.buffer.Data(), bytes.size);
            bytes.buffer = std::move(larger);
        }
        const ssize_t count = ::read(fd, bytes.buffer.Data() + bytes.size, bytes.buffer.Capacity() - bytes.size);
        if (count == 0)
            return bytes;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError("Cannot read file", fileName, errno);
        }
        bytes.size += static_cast<std::size_t>(count);
    }
}

// A draft needs no more; a hostile thumbnail may claim any size. Large previews are decoded scaled
// down, and are bounded by what that decode makes.
constexpr long long kLargestDraftPixels = 2'000'000;
constexpr long long kLargestPreviewPixels = 40'000'000;

// The size of an embedded picture, if it has a readable header of a sensible size.
std::optional<JpegSize> UsableSize(const unsigned char* data, ByteRange range, long long largest)
{
    try {
        const JpegSize size = ReadJpegSize(data + range.offset, range.size);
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

// The picture in bytes at size as shown.
QImage Render(const FileBytes& bytes, JpegSize stored, int orientation, QSize size, const std::atomic<bool>* cancel)
{
    const QSize storedSize = ShownSize(size, orientation);
    const int scale = ChooseJpegScale(stored, ToJpegSize(storedSize));
    return Orientated(ScaledTo(DecodeIntoRecycledBitmap(bytes.Data(), bytes.size, scale, cancel), storedSize), orientation);
}

}  // namespace

void TJPEGImage::LoadFromFile(const std::string& fileName)
{
    auto bytes = std::make_shared<FileBytes>(ReadWholeFile(fileName));
    const unsigned char* data = bytes->Data();
    const JpegSize size = bytes->size == 0 ? JpegSize{} : ReadJpegSize(data, bytes->size);
    const ExifFacts exif = ReadExif(data, bytes->size);
    std::optional<Embedded> thumbnail;
    if (exif.thumbnail)
        if (std::optional<JpegSize> thumbnailSize = UsableSize(data, *exif.thumbnail, kLargestDraftPixels))
            thumbnail = Embedded{*exif.thumbnail, *thumbnailSize};
    std::vector<Embedded> previews;
    for (ByteRange range : FindMultiPicturePreviews(data, bytes->size))
        if (std::optional<JpegSize> previewSize = UsableSize(data, range, kLargestPreviewPixels))
            if (SameShape(*previewSize, size))
                previews.push_back({range, *previewSize});
    std::sort(previews.begin(), previews.end(), [](const Embedded& a, const Embedded& b) { return a.size.width < b.size.width; });

    FThumbnail = thumbnail;
    FPreviews = std::move(previews);
    FOrientation = exif.orientation;
    FIdentity = bytes->identity;
    FBytes = std::move(bytes);
    FSize = size;
    FBitmap = QImage();
}

void TJPEGImage::Draw(QPainter& painter, const QRect& dest)
{
    if (Empty() || dest.isEmpty())
        return;
    if (FBitmap.size() != dest.size()) {
        FBitmap = QImage();  // its memory goes back first, for this very decode when the size is the same
        FBitmap = Render(*FBytes, FSize, FOrientation, dest.size(), nullptr);
    }
    painter.drawImage(dest.topLeft(), FBitmap);
}

DecodeWork TJPEGImage::BitmapWork(QSize size) const
{
    return [bytes = FBytes, stored = FSize, orientation = FOrientation, size](const std::atomic<bool>& cancel) {
        return Render(*bytes, stored, orientation, size, &cancel);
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
    const unsigned char* data = Data() + picture.range.offset;
    try {
        const int scale = ChooseJpegScale(picture.size, ToJpegSize(stored));
        if (static_cast<long long>(ScaledJpegSize(picture.size, scale).width) * ScaledJpegSize(picture.size, scale).height
            > kLargestDraftPixels)
            return false;
        QImage decoded;
        DecodeJpeg(data, picture.range.size, scale, [&decoded](JpegSize rowsSize) {
            decoded = QImage(rowsSize.width, rowsSize.height, QImage::Format_RGB32);
            return decoded.isNull() ? JpegRows{} : JpegRows{decoded.bits(), decoded.bytesPerLine()};
        }, JpegDamage::Refused);  // a damaged draft would show what the picture is not
        painter.drawImage(dest.topLeft(), Orientated(ScaledTo(decoded, stored), FOrientation));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
