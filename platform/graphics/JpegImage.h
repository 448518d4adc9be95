#pragma once
#include "platform/graphics/BackgroundDecoder.h"
#include "platform/graphics/ExifThumbnail.h"
#include "platform/graphics/FileContents.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/Orientation.h"
#include "platform/runtime/FileVersion.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A JPEG picture held as its file's bytes. Loading reads only the header; the picture is decoded when
// drawn, at the smallest DCT scale that covers the drawn size, so a hover preview of a camera file
// decodes an eighth of it, and turned once as its EXIF Orientation says. A camera's embedded previews
// give a draft at once: the smallest Multi-Picture Format preview that covers the drawn size, else the
// EXIF thumbnail.
class TJPEGImage : public TGraphic {
public:
    // Reads the file's head and its embedded previews; the rest is read by the first decode, from the
    // file kept open, so the picture still draws after the file is moved or deleted. An empty file is an empty picture; a file that cannot be read, or is no regular file, raises
    // EFOpenError; one over 256 MB raises EInvalidGraphic unread, and data that is not a JPEG raises
    // EJPEGError. On failure the image keeps what it had.
    void LoadFromFile(const std::string& fileName);

    // The size as shown: a portrait shot stored landscape with an EXIF Orientation is portrait here.
    int Width() const override { return SwapsSides(FOrientation) ? FSize.height : FSize.width; }
    int Height() const override { return SwapsSides(FOrientation) ? FSize.width : FSize.height; }

    // Draws at dest's size, smoothly scaled unless that is the natural size. The bitmap is kept, so
    // drawing again at the same size decodes nothing.
    void Draw(QPainter& painter, const QRect& dest) override;

    // Draws the best embedded preview scaled to dest, unless the picture is already decoded at that
    // size. A preview whose shape is not the picture's is never used; one that fails to decode is not
    // tried again.
    bool DrawDraft(QPainter& painter, const QRect& dest) override;

    // The bitmap kept from the last draw, at the size drawn; null before the first draw.
    const QImage& Bitmap() const { return FBitmap; }

    // The decode Draw would do at size (as shown), as work for any thread: it shares the file's
    // contents, which stay alive while it runs whatever happens to the picture.
    DecodeWork BitmapWork(QSize size) const;
    // Keeps a bitmap made by BitmapWork, or found decoded ahead, for drawing at its size.
    void Adopt(const QImage& bitmap) { FBitmap = bitmap; }
    const FileVersion& Identity() const { return FIdentity; }

private:
    struct Embedded {
        std::vector<unsigned char> bytes;
        JpegSize size;
    };
    bool DrawEmbedded(QPainter& painter, const QRect& dest, const Embedded& picture) const;

    std::shared_ptr<const FileContents> FContents;
    FileVersion FIdentity;
    JpegSize FSize;  // as stored
    int FOrientation = 1;
    std::vector<Embedded> FPreviews;  // smallest first
    std::optional<Embedded> FThumbnail;
    QImage FBitmap;
};
