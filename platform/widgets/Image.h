#pragma once
#include "platform/graphics/Picture.h"
#include "platform/widgets/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PlatformOnly;
class QPainter;
class QRect;
class QSize;
class QTimer;
class TJPEGImage;
struct DecodeOutcome;

// Shows a picture: stretched to the control's bounds, or at natural size from the top-left corner.
// Mouse input passes through to the control below, as it does for a window-less control.
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture& Picture() { return FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    // Paints a picture's draft (a JPEG's embedded preview) at once and the picture itself when its
    // decode, which runs in the background, arrives, unless another picture has taken its place by
    // then. Off: the picture itself is decoded and painted at once.
    bool DraftFirst() const { return FDraftFirst; }
    void SetDraftFirst(bool draftFirst);
    // The picture itself is still to come: a draft or nothing is on screen in its place.
    bool SharpPictureOwed() const;

    // The files the user may well look at next, most likely first, with the size each would be shown
    // at for its natural size: once the event loop is idle, they are decoded in the background at that
    // size, so that showing one of them paints it at once. Replaces the earlier list; files that cannot
    // be read are passed over without a word. fitted is kept and called later, on this thread: it must
    // hold nothing that may go before this control.
    using FittedSize = std::function<std::pair<int, int>(int width, int height)>;
    void DecodeAhead(std::vector<std::string> fileNames, FittedSize fitted);
    // Files are still to be decoded ahead, or being decoded.
    bool DecodingAhead() const;

    bool SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context) override;
    // Paints the picture, reporting a decoder failure once per picture.
    void Paint(QPainter& painter, PlatformOnly);

private:
    QRect Dest(const TGraphic& graphic) const;
    bool TakeDecodedAhead(TJPEGImage& picture, QSize size);
    bool TakeOverDecodeAhead(const TJPEGImage& picture, QSize size);
    void DecodeInBackground(TJPEGImage& picture, QSize size);
    void SharpPictureArrived(QSize size, DecodeOutcome outcome);
    void CancelSharpDecode();
    void DecodeNextAhead();
    bool DecodeLoadedAhead(const std::string& fileName, const TJPEGImage& picture);

    TPicture FPicture;
    bool FStretch = false;
    bool FDraftFirst = false;
    const TGraphic* FFailedGraphic = nullptr;
    std::vector<std::string> FAhead;  // still to be decoded ahead
    FittedSize FFitted;
    struct Decodes;  // the decodes under way
    std::unique_ptr<Decodes> FDecodes;
    QTimer* FAheadTimer = nullptr;  // owned by the widget
};
