#include "platform/widgets/Image.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/BackgroundDecoder.h"
#include "platform/graphics/DecodedBitmaps.h"
#include "platform/graphics/JpegImage.h"
#include "platform/runtime/FileVersion.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Layout.h"

namespace {
class ImageView : public QWidget {
public:
    ImageView() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    TImage* Owner = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Owner->Paint(painter, PlatformOnly());
    }
};

// Painting must not open a message box; report once the paint is over.
void ReportLater(const std::string& message)
{
    QTimer::singleShot(0, [message] { ReportError(message); });
}

struct AheadDecode {  // a file being read (of no identity yet), then decoded
    std::string fileName;
    FileVersion file;
    QSize size;
    DecodeCancel cancel;
};
}  // namespace

struct TImage::Decodes {
    DecodeCancel SharpDecode;  // the decode of the picture shown, while it runs
    QSize SharpSize;           // and the size it decodes at
    std::vector<AheadDecode> AheadDecodes;
};

TImage::TImage(TComponent* AOwner) : TControl(AOwner, new ImageView), FDecodes(std::make_unique<Decodes>())
{
    static_cast<ImageView*>(Widget(PlatformOnly()))->Owner = this;
    // A zero timer fires once the window system's pending events, the pointer's next moves among
    // them, have been handled.
    FAheadTimer = new QTimer(Widget(PlatformOnly()));
    FAheadTimer->setSingleShot(true);
    FAheadTimer->setInterval(0);
    QObject::connect(FAheadTimer, &QTimer::timeout, [this] { DecodeNextAhead(); });
    FPicture.OnChange = [this] {
        FFailedGraphic = nullptr;
        CancelSharpDecode();  // the picture it was for is gone: its bitmap would be wasted
        Invalidate();
    };
}

TImage::~TImage()
{
    CancelSharpDecode();
    for (AheadDecode& ahead : FDecodes->AheadDecodes)
        ahead.cancel->store(true);
}

QRect TImage::Dest(const TGraphic& graphic) const
{
    return FStretch ? Widget(PlatformOnly())->rect() : QRect(0, 0, graphic.Width(), graphic.Height());
}

bool TImage::DecodingAhead() const
{
    return !FAhead.empty() || !FDecodes->AheadDecodes.empty();
}

bool TImage::SharpPictureOwed() const
{
    auto* picture = dynamic_cast<const TJPEGImage*>(FPicture.Graphic());
    return FDraftFirst && picture && !picture->Empty() && picture != FFailedGraphic && !Dest(*picture).isEmpty()
           && picture->Bitmap().size() != Dest(*picture).size();
}

void TImage::SetDraftFirst(bool draftFirst)
{
    FDraftFirst = draftFirst;
}

void TImage::SetStretch(bool stretch)
{
    FStretch = stretch;
    Invalidate();
}

void TImage::CancelSharpDecode()
{
    if (FDecodes->SharpDecode)
        FDecodes->SharpDecode->store(true);
    FDecodes->SharpDecode.reset();
}

bool TImage::TakeDecodedAhead(TJPEGImage& picture, QSize size)
{
    const QImage bitmap = DecodedBitmaps::Shared().Find(picture.Identity(), size);
    if (bitmap.isNull())
        return false;
    picture.Adopt(bitmap);
    return true;
}

// The picture shown may be one whose decode ahead is under way, the pointer having come faster than
// the decode: that decode becomes the picture's own rather than starting again.
bool TImage::TakeOverDecodeAhead(const TJPEGImage& picture, QSize size)
{
    auto ahead = std::find_if(FDecodes->AheadDecodes.begin(), FDecodes->AheadDecodes.end(),
                              [&](const AheadDecode& decode) { return decode.file == picture.Identity() && decode.size == size; });
    if (ahead == FDecodes->AheadDecodes.end())
        return false;
    CancelSharpDecode();
    FDecodes->SharpDecode = ahead->cancel;
    FDecodes->SharpSize = size;
    FDecodes->AheadDecodes.erase(ahead);
    FAheadTimer->start();  // the next decode ahead may begin
    return true;
}

void TImage::DecodeInBackground(TJPEGImage& picture, QSize size)
{
    CancelSharpDecode();
    FDecodes->SharpSize = size;
    // The callback comes on the GUI thread and only while this decode is the one wanted: a newer
    // picture or size cancels it, and so does this control's end.
    FDecodes->SharpDecode = ::DecodeInBackground(picture.BitmapWork(size), DecodeUrgency::Shown,
                                        [this, size](DecodeOutcome outcome) { SharpPictureArrived(size, std::move(outcome)); });
}

// Called only while the decode is the one wanted, so the picture is the one it was started for.
void TImage::SharpPictureArrived(QSize size, DecodeOutcome outcome)
{
    FDecodes->SharpDecode.reset();
    auto& shown = static_cast<TJPEGImage&>(*FPicture.Graphic());
    if (!outcome.error.empty()) {
        FFailedGraphic = &shown;  // no draft stands for a picture that cannot be shown
        ReportLater(outcome.error);
        Invalidate();
        return;
    }
    shown.Adopt(outcome.bitmap);
    DecodedBitmaps::Shared().Put(shown.Identity(), size, outcome.bitmap);
    Invalidate();
}

void TImage::Paint(QPainter& painter, PlatformOnly)
{
    TGraphic* graphic = FPicture.Graphic();
    if (!graphic || graphic->Empty() || graphic == FFailedGraphic)
        return;
    const QRect dest = Dest(*graphic);
    if (dest.isEmpty())
        return;
    try {
        auto* picture = dynamic_cast<TJPEGImage*>(graphic);
        if (FDraftFirst && picture && picture->Bitmap().size() != dest.size() && !TakeDecodedAhead(*picture, dest.size())) {
            picture->DrawDraft(painter, dest);
            // Only now, so that the draft is not kept waiting by the decode: the cores are few.
            if ((!FDecodes->SharpDecode || FDecodes->SharpSize != dest.size()) && !TakeOverDecodeAhead(*picture, dest.size()))
                DecodeInBackground(*picture, dest.size());
            return;
        }
        graphic->Draw(painter, dest);
    } catch (const std::exception& e) {
        FFailedGraphic = graphic;
        ReportLater(e.what());
    }
}

void TImage::DecodeAhead(std::vector<std::string> fileNames, FittedSize fitted)
{
    // Decodes still wanted carry on, that of the picture now shown too, for its first paint to take
    // over; the others would only compete with the next picture shown.
    auto* shown = dynamic_cast<const TJPEGImage*>(FPicture.Graphic());
    std::erase_if(FDecodes->AheadDecodes, [&](const AheadDecode& ahead) {
        const bool wanted = std::find(fileNames.begin(), fileNames.end(), ahead.fileName) != fileNames.end()
                            || (shown && shown->Identity() == ahead.file);
        if (!wanted)
            ahead.cancel->store(true);
        return !wanted;
    });
    FAhead = std::move(fileNames);
    FFitted = std::move(fitted);
    FAheadTimer->start();
}

// One file at a time, once the event loop is idle: each holds its 9 MB while it is read and decoded,
// and the memory recycled for files is enough for that besides the picture shown. Its reading is a
// worker's too: 9 MB read on this thread would keep the pointer's moves waiting.
void TImage::DecodeNextAhead()
{
    if (FAhead.empty() || !FDecodes->AheadDecodes.empty())
        return;  // the end of the one under way starts the next
    const std::string fileName = FAhead.front();
    FAhead.erase(FAhead.begin());
    // Most often the entry the pointer came from, decoded already: known without reading 9 MB again.
    // (The size it was decoded at is the one it is shown at, unless the box changed since.)
    if (const std::optional<FileVersion> identity = VersionOfFile(fileName); identity && DecodedBitmaps::Shared().Holds(*identity)) {
        FAheadTimer->start();
        return;
    }
    auto token = std::make_shared<DecodeCancel>();  // its own, known once it has started
    *token = RunInBackground(
        [this, fileName, token](const std::atomic<bool>&) -> std::function<void()> {
            auto loaded = std::make_shared<TPicture>();
            try {
                loaded->LoadFromFile(fileName);
            } catch (const std::exception&) {
                loaded.reset();  // its own hover will say what is wrong with it
            }
            return [this, fileName, token, loaded] {
                std::erase_if(FDecodes->AheadDecodes, [&](const AheadDecode& ahead) { return ahead.cancel == *token; });
                auto picture = loaded ? std::dynamic_pointer_cast<TJPEGImage>(loaded->SharedGraphic()) : nullptr;
                if (!picture || !DecodeLoadedAhead(fileName, *picture))
                    FAheadTimer->start();
            };
        },
        DecodeUrgency::Upcoming);
    FDecodes->AheadDecodes.push_back({fileName, {}, {}, *token});
}

bool TImage::DecodeLoadedAhead(const std::string& fileName, const TJPEGImage& picture)
{
    if (picture.Empty())
        return false;
    const auto [width, height] = FFitted(picture.Width(), picture.Height());
    const QSize size(width, height);
    if (size.isEmpty() || DecodedBitmaps::Shared().Holds(picture.Identity(), size))
        return false;
    auto token = std::make_shared<DecodeCancel>();
    *token = ::DecodeInBackground(picture.BitmapWork(size), DecodeUrgency::Upcoming,
                                  [this, identity = picture.Identity(), size, token](DecodeOutcome outcome) {
        if (FDecodes->SharpDecode == *token) {  // taken over by the picture shown
            SharpPictureArrived(size, std::move(outcome));
            return;
        }
        std::erase_if(FDecodes->AheadDecodes, [&](const AheadDecode& ahead) { return ahead.cancel == *token; });
        if (outcome.error.empty())
            DecodedBitmaps::Shared().Put(identity, size, outcome.bitmap);
        FAheadTimer->start();
    });
    FDecodes->AheadDecodes.push_back({fileName, picture.Identity(), size, *token});
    return true;
}

bool TImage::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "Stretch")
        SetStretch(value.Bool());
    else
        return TControl::SetProperty(name, value, context);
    return true;
}
