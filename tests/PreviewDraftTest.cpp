/*
 * Checks the preview's two-step painting of JPEGs that carry an EXIF thumbnail. Showing such a
 * photo paints the thumbnail at once, sized to the full picture's geometry, and marks a sharp
 * picture as owed. When pictures arrive, the full decode replaces it at the same size. Photos the
 * pointer passed over before then are never decoded. A damaged thumbnail falls back to the full
 * picture without any report. Photos are of one solid colour, so the centre pixel tells which
 * image is on screen.
 */
#include <QApplication>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/JpegImage.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"

// The preview paints a camera's EXIF thumbnail at once and the picture itself when the event loop is
// next idle.
class PreviewDraft : public PaneFixture {
protected:
    // The two colours differ by at least 64 in every channel, so Near's tolerance of 6 can never
    // take one for the other.
    static constexpr std::uint32_t kPicture = 0x2060C0;
    static constexpr std::uint32_t kThumbnail = 0xE0A020;

    // A 1200 x 800 photo of one colour, with an EXIF thumbnail of another when asked.
    void PhotoWithThumbnail(const std::string& relative, std::optional<std::uint32_t> thumbnail)
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        JpegSpec recipe{.width = 1200, .height = 800, .solid = kPicture};
        if (thumbnail)
            recipe.exifThumbnail = ExifThumbnailSpec{.solid = thumbnail};
        WriteBytes(Path(relative), MakeJpeg(recipe));
    }

    // grab makes the widget paint now, so the image is what is on screen at this moment.
    QImage Screen() const { return left_.image->Widget(PlatformOnly())->grab().toImage(); }

    static QRgb Centre(const QImage& shot) { return shot.pixel(shot.width() / 2, shot.height() / 2); }

    // Stops as soon as no sharp picture is owed, and after at most 100 rounds, so a state that
    // never settles fails the checks instead of hanging.
    void UntilIdle()
    {
        for (int i = 0; i < 100 && left_.image->SharpPictureOwed(); ++i)
            UntilPicturesArrive();
    }

    // Each channel must lie within 6 of the 0xRRGGBB value to allow for JPEG rounding; for
    // kPicture 0x2060C0, red may be 26 to 38.
    static bool Near(QRgb actual, std::uint32_t expected)
    {
        return std::abs(qRed(actual) - int(expected >> 16 & 0xFF)) <= 6 && std::abs(qGreen(actual) - int(expected >> 8 & 0xFF)) <= 6
               && std::abs(qBlue(actual) - int(expected & 0xFF)) <= 6;
    }

    // Reads the two bytes at position fields.thumbnailLength, low byte first: 0x10 then 0x27 gives
    // 10000.
    static std::size_t ThumbnailSize(const std::vector<unsigned char>& bytes, const ExifThumbnailFields& fields)
    {
        return bytes[fields.thumbnailLength] | bytes[fields.thumbnailLength + 1] << 8;
    }

    std::shared_ptr<TGraphic> Shown() const { return left_.image->Picture().SharedGraphic(); }
};

TEST_F(PreviewDraft, TheThumbnailShowsFirstThenThePictureAtTheSameGeometry)
{
    // a.jpg has no thumbnail, so its first paint is already the full picture; it gives the
    // reference image and geometry.
    PhotoWithThumbnail("photos/a.jpg", std::nullopt);
    PhotoWithThumbnail("photos/b.jpg", kThumbnail);
    left_.list->SetDirectory(Path("photos"));

    left_.list->ShowPicture(0);
    UntilPicturesArrive();
    const QImage plain = Screen();
    EXPECT_FALSE(left_.image->SharpPictureOwed());
    EXPECT_TRUE(Near(Centre(plain), kPicture));
    const QRect plainBounds = left_.image->Widget(PlatformOnly())->geometry();

    left_.list->ShowPicture(1);
    // No wait before the grab, so the screen still shows the thumbnail draft.
    const QImage draft = Screen();
    EXPECT_TRUE(left_.image->SharpPictureOwed());
    EXPECT_TRUE(Near(Centre(draft), kThumbnail)) << std::hex << Centre(draft);
    EXPECT_EQ(draft.size(), plain.size());
    EXPECT_EQ(left_.image->Widget(PlatformOnly())->geometry(), plainBounds);
    EXPECT_EQ(left_.list->PictureWidth(), 1200);  // the picture's size, not the thumbnail's
    EXPECT_EQ(left_.list->PictureHeight(), 800);

    UntilIdle();
    EXPECT_FALSE(left_.image->SharpPictureOwed());
    // The final paint is pixel for pixel the same as the plain photo's, so the draft leaves no
    // trace.
    EXPECT_EQ(Screen(), plain);
    EXPECT_EQ(left_.image->Widget(PlatformOnly())->geometry(), plainBounds);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(PreviewDraft, APictureThePointerLeftBeforeIdleIsNeverDecoded)
{
    PhotoWithThumbnail("photos/a.jpg", kThumbnail);
    PhotoWithThumbnail("photos/b.jpg", kThumbnail);
    PhotoWithThumbnail("photos/c.jpg", kThumbnail);
    left_.list->SetDirectory(Path("photos"));
    std::vector<std::shared_ptr<TGraphic>> passedOver;
    // Passes over entries 1 and 0 and keeps their graphics alive through the shared pointers, so
    // they can be inspected after idle.
    for (int entry : {1, 0}) {
        Hover(left_.list, entry);
        Screen();  // its draft is on screen
        passedOver.push_back(Shown());
    }
    Hover(left_.list, 2);
    Screen();
    UntilIdle();
    for (const auto& graphic : passedOver)
        EXPECT_TRUE(static_cast<TJPEGImage&>(*graphic).Bitmap().isNull());
    EXPECT_FALSE(static_cast<TJPEGImage&>(*Shown()).Bitmap().isNull());
    EXPECT_TRUE(Near(Centre(Screen()), kPicture));
    EXPECT_TRUE(reports_.empty());
}

// Whatever is wrong with the thumbnail, the picture itself shows at once and nobody is bothered.
TEST_F(PreviewDraft, ABrokenThumbnailFallsBackToThePicture)
{
    struct Case {
        const char* damage;
        std::function<void(std::vector<unsigned char>&, const ExifThumbnailFields&)> apply;
    };
    const Case cases[] = {
        {"offset beyond the file", [](auto& b, auto& f) { PutLittleEndian32(b, f.thumbnailOffset, 0xFFFFFFF0u); }},
        {"frame claiming 60000 x 60000", [](auto& b, auto& f) {
             const std::vector<unsigned char> thumbnail(b.begin() + f.thumbnail, b.end());
             const std::vector<unsigned char> claiming = WithClaimedSize(thumbnail, 60000, 60000);
             // Copying back only 1000 bytes keeps the file's length unchanged.
             std::copy(claiming.begin(), claiming.begin() + 1000, b.begin() + f.thumbnail);
         }},
        {"tables overwritten", [](auto& b, auto& f) { std::fill(b.begin() + f.thumbnail + 2, b.begin() + f.thumbnail + 400, 0x00); }},
        {"scan cut short", [](auto& b, auto& f) {
             // The end is the thumbnail start plus its size, less the 2 bytes of the end marker;
             // the 40 bytes before that marker become 0xFF.
             const std::size_t end = f.thumbnail + ThumbnailSize(b, f) - 2;  // its end marker stays
             std::fill(b.begin() + end - 40, b.begin() + end, 0xFF);
         }},
    };
    // Each case writes a new file, 0.jpg, 1.jpg and so on, so every listing holds one more entry.
    int n = 0;
    for (const Case& c : cases) {
        ExifThumbnailFields fields;
        std::vector<unsigned char> bytes =
            WithExifThumbnail(MakeJpeg({.width = 1200, .height = 800, .solid = kPicture}),
                              MakeJpeg({.width = 160, .height = 107, .solid = kThumbnail}), &fields);
        c.apply(bytes, fields);
        const std::string name = "photos/" + std::to_string(n++) + ".jpg";
        std::filesystem::create_directories(Path("photos"));
        WriteBytes(Path(name), bytes);
        left_.list->SetDirectory(Path("photos"));  // a new listing shows the last entry again
        // substr(7) drops the 7 characters of "photos/" to give the entry's name.
        left_.list->ShowPicture(left_.list->Items().IndexOf(name.substr(7)));
        UntilPicturesArrive();
        EXPECT_TRUE(Near(Centre(Screen()), kPicture)) << c.damage;
        EXPECT_FALSE(left_.image->SharpPictureOwed()) << c.damage;
        EXPECT_TRUE(reports_.empty()) << c.damage;
        EXPECT_EQ(left_.list->PictureWidth(), 1200) << c.damage;
    }
}
