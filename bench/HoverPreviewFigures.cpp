/*
 * Times how soon the preview shows a hovered photo. Five kinds of JPEG are each written twice into
 * a folder of DDListBox2 and hovered in turn with the decoded-bitmap cache cleared, against
 * libjpeg decoding the same bytes. The first figures time a hover until sharp; the last two time
 * only the first paint, and the label reports when no draft was shown.
 */
#include "bench/Figures.h"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

#include "app/Picsifter.h"
#include "bench/LibjpegFloor.h"
#include "bench/Measure.h"
#include "bench/PreviewDriving.h"
#include "filelist/DDListBox.h"
#include "platform/graphics/DecodedBitmaps.h"
#include "platform/widgets/Image.h"

#include <QWidget>
#include "platform/detail/PlatformOnly.h"
#include "tests/support/JpegFixtures.h"

namespace {

// Two entries per kind of file, so that every hover is of another entry than the last.
struct HoverFolder {
    // Indices of the two copies in the list, as IndexOf gives them once the folder is loaded.
    int plain[2], withThumbnail[2], progressive[2], large[2], withPreview[2];
};

// Inputs of these figures alone, let go of before the memory is measured.
struct MoreInputs {
    // An 8192 x 5464 (45-megapixel) baseline photo.
    std::vector<unsigned char> large = MakeJpeg({.width = 8192, .height = 5464, .quality = 92});
    // The photo with its thumbnail and a 1620 x 1080 Multi-Picture Format preview, as cameras write it.
    std::vector<unsigned char> preview = MakeJpeg({.width = 1620, .height = 1080, .quality = 92});
};

HoverFolder MakeHoverFolder(const BenchInputs& inputs, const MoreInputs& more, TDDListBox& list)
{
    std::filesystem::create_directory(inputs.Path("hover"));
    for (const char* copy : {"1", "2"}) {
        WriteBytes(inputs.Path("hover/plain") + copy + ".jpg", inputs.baseline);
        WriteBytes(inputs.Path("hover/thumbnail") + copy + ".jpg", inputs.baselineWithThumbnail);
        WriteBytes(inputs.Path("hover/progressive") + copy + ".jpg", inputs.progressive);
        WriteBytes(inputs.Path("hover/large") + copy + ".jpg", more.large);
        // The camera-style file: the thumbnail photo with the 1620 x 1080 preview added.
        WriteBytes(inputs.Path("hover/preview") + copy + ".jpg", WithMultiPicturePreview(inputs.baselineWithThumbnail, more.preview));
    }
    list.SetDirectory(inputs.Path("hover"));
    // Looked up by name after loading, because the list, which may be sorted, decides the order.
    auto at = [&list](const char* name) { return list.Items().IndexOf(name); };
    return {{at("plain1.jpg"), at("plain2.jpg")},
            {at("thumbnail1.jpg"), at("thumbnail2.jpg")},
            {at("progressive1.jpg"), at("progressive2.jpg")},
            {at("large1.jpg"), at("large2.jpg")},
            {at("preview1.jpg"), at("preview2.jpg")}};
}

}  // namespace

void HoverPreviewFigures(const BenchInputs& inputs, TForm1& window)
{
    TDDListBox& list = *window.DDListBox2;
    TImage& image = *window.Image2;
    std::fprintf(stderr, "making a 45-megapixel photo and a camera's preview ...\n");
    const MoreInputs more;
    const HoverFolder folder = MakeHoverFolder(inputs, more, list);
    std::vector<unsigned char> pixels;
    // Shared by every figure, so the alternation carries on from one figure to the next.
    int turn = 0;

    // Each hover decodes: nothing comes from the bitmaps decoded ahead or kept from the turn before.
    auto hoverUntilSharp = [&](const int (&entries)[2]) {
        return [&] {
            DecodedBitmaps::Shared().Clear();
            // ++turn % 2 alternates the copies: turn 1 hovers entries[1] and turn 2 entries[0], so
            // the same entry is never hovered twice in a row.
            HoverAndPaint(list, image, entries[++turn % 2]);
            UntilSharp(image);
        };
    };
    // The second argument counts eighths of full size: 1 decodes at 1/8, while 8, as for the
    // thumbnail, decodes at full size.
    auto eighthOf = [&](const std::vector<unsigned char>& jpeg) { return [&] { DecodeWithLibjpeg(jpeg, 1, pixels); }; };
    PrintFigure("hover preview, sharp (vs libjpeg 1/8)", Compare(15, hoverUntilSharp(folder.plain), eighthOf(inputs.baseline)),
                "<= 1.10x");
    PrintFigure("hover preview, sharp after thumbnail",
                Compare(15, hoverUntilSharp(folder.withThumbnail), eighthOf(inputs.baseline)), "<= 1.10x");
    PrintFigure("hover preview, progressive (vs libjpeg 1/8)",
                Compare(3, hoverUntilSharp(folder.progressive), eighthOf(inputs.progressive)), "-");
    PrintFigure("hover preview, 45 MP baseline (vs libjpeg 1/8)",
                Compare(7, hoverUntilSharp(folder.large), eighthOf(more.large)), "<= 1.10x");

    bool draftShown = true;
    const Comparison firstPixels = Compare(
        15,
        [&] {
            DecodedBitmaps::Shared().Clear();
            HoverAndPaint(list, image, folder.withThumbnail[++turn % 2]);
            // A sharp picture still owed right after the paint means a draft was painted; a single
            // hover without one changes the label.
            draftShown = draftShown && image.SharpPictureOwed();
        },
        [&] { DecodeWithLibjpeg(inputs.thumbnail, 8, pixels); }, [&] { UntilSharp(image); });
    PrintFigure(draftShown ? "first pixels (vs libjpeg thumbnail decode)" : "first pixels: THUMBNAIL NOT SHOWN", firstPixels,
                "<= 16 ms, aim 5 ms");

    // The preview is decoded at the scale that covers the box: 1/8 of 1620 x 1080 is 203 x 135.
    const QSize box = image.Widget(PlatformOnly())->size();
    // (n + 7) / 8 rounds up as a 1/8 decode does; a box 250 pixels wide would fail, since 203 <
    // 250.
    const bool covers = (1620 + 7) / 8 >= box.width() && (1080 + 7) / 8 >= box.height();
    bool previewShown = true;
    const Comparison previewPixels = Compare(
        15,
        [&] {
            DecodedBitmaps::Shared().Clear();
            HoverAndPaint(list, image, folder.withPreview[++turn % 2]);
            previewShown = previewShown && image.SharpPictureOwed();
        },
        [&] { DecodeWithLibjpeg(more.preview, 1, pixels); }, [&] { UntilSharp(image); });
    // A missing preview is reported before a small one; only when neither applies is the plain
    // label used.
    PrintFigure(!previewShown ? "first pixels, MPF: PREVIEW NOT SHOWN"
                : covers      ? "first pixels, MPF preview (vs libjpeg 1/8 of it)"
                              : "first pixels, MPF: PREVIEW SMALLER THAN BOX",
                previewPixels, "<= 5 ms");
}
