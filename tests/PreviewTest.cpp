/*
 * Checks how a photo list drives its linked image preview. Hovering an entry loads it once, makes
 * it current and fits the image into a box of at most 184 x 192 at the same aspect ratio. A file
 * that fails is reported once each time the pointer arrives, and the old picture stays. A new
 * directory, or the pointer below the entries, also leaves the shown picture. ShowPicture raises
 * on an empty file and on an index without an entry. Errors from the run are collected in
 * reports_.
 */
#include <QWidget>
#include <regex>

#include "platform/detail/PlatformOnly.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"

using Preview = PaneFixture;

namespace {
// Picture() is called through a const_cast, and the graphic pointer it yields is compared by
// identity to tell whether the shown picture changed.
const TGraphic* Shown(const TImage* image)
{
    return const_cast<TImage*>(image)->Picture().Graphic();
}
}

TEST_F(Preview, HoverFitsThePictureAndFollowsThePointer)
{
    Photo("photos/a.jpg", 640, 480);
    Photo("photos/b.jpg", 480, 640);
    left_.list->SetDirectory(Path("photos"));

    Hover(left_.list, 0);  // right after start the first entry shows too
    EXPECT_NE(Shown(left_.image), nullptr);
    EXPECT_EQ(left_.list->PictureWidth(), 640);
    EXPECT_EQ(left_.list->ItemIndex(), 0);

    Hover(left_.list, 1);
    EXPECT_EQ(left_.list->PictureWidth(), 480);
    EXPECT_EQ(left_.list->PictureHeight(), 640);
    // A 480 x 640 photo is limited by the 192 height: 480 * 192 / 640 = 144 wide.
    EXPECT_EQ(left_.image->Width(), 144);
    EXPECT_EQ(left_.image->Height(), 192);
    EXPECT_EQ(left_.image->Left(), 8);
    EXPECT_EQ(left_.image->Top(), 248);
    EXPECT_EQ(left_.list->ItemIndex(), 1);

    Hover(left_.list, 0);
    // A 640 x 480 photo is limited by the 184 width: 480 * 184 / 640 = 138 high.
    EXPECT_EQ(left_.image->Width(), 184);
    EXPECT_EQ(left_.image->Height(), 138);
    EXPECT_TRUE(left_.image->Stretch());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Preview, MovingWithinOneEntryLoadsItOnce)
{
    Photo("photos/a.jpg", 64, 48);
    Photo("photos/b.jpg", 64, 48);
    left_.list->SetDirectory(Path("photos"));
    Hover(left_.list, 1);
    // With b.jpg deleted, any second load of entry 1 would produce a report.
    std::filesystem::remove(Path("photos/b.jpg"));
    MoveTo(left_.list, 30, 33);  // still over entry 1: a second load would fail
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Preview, BelowTheLastEntryNothingIsCurrentAndThePictureStays)
{
    Photo("photos/a.jpg", 64, 48);
    Photo("photos/b.jpg", 64, 48);
    left_.list->SetDirectory(Path("photos"));
    Hover(left_.list, 1);
    const TGraphic* before = Shown(left_.image);
    // Entry 5 lies past the two entries, so nothing becomes current.
    Hover(left_.list, 5);
    EXPECT_EQ(left_.list->ItemIndex(), -1);
    EXPECT_EQ(Shown(left_.image), before);
}

TEST_F(Preview, WithAutoShowOffHoverMovesTheCurrentEntryButSelectionShows)
{
    Photo("photos/a.jpg", 64, 48);
    Photo("photos/b.jpg", 48, 64);
    left_.list->SetDirectory(Path("photos"));
    // Turns off showing on hover; only a selection made by the user loads a picture.
    left_.list->SetShowJPG(false);
    Hover(left_.list, 1);
    EXPECT_EQ(left_.list->ItemIndex(), 1);
    EXPECT_EQ(Shown(left_.image), nullptr);

    left_.list->UserCaretKey(TListBox::CaretKey::Up, TShiftState());  // the user selects entry 0 with the keyboard
    EXPECT_EQ(left_.list->ItemIndex(), 0);
    EXPECT_NE(Shown(left_.image), nullptr);
    // Entry 0 is 64 x 48 and fits to 184 x 138.
    EXPECT_EQ(left_.image->Height(), 138);
}

TEST_F(Preview, AFileThatFailsIsReportedOnceAndThePreviewKeepsItsPicture)
{
    Photo("photos/a.jpg", 640, 480);
    Write(Path("photos/b.jpg"), "not a picture");
    Photo("photos/c.jpg", 480, 640);
    left_.list->SetDirectory(Path("photos"));
    Hover(left_.list, 2);
    const TGraphic* before = Shown(left_.image);

    // b.jpg holds text, so decoding fails and the report names the JPEG error number and the path.
    Hover(left_.list, 1);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(std::regex_match(reports_[0], std::regex("JPEG error #[0-9]+: " + Path("photos/b.jpg")))) << reports_[0];
    EXPECT_EQ(left_.list->ItemIndex(), 2);  // the failed move did not make the entry current
    EXPECT_EQ(Shown(left_.image), before);
    // 144 is still c.jpg's portrait box.
    EXPECT_EQ(left_.image->Width(), 144);

    MoveTo(left_.list, 30, 31);  // on over the same entry: not tried again
    EXPECT_EQ(reports_.size(), 1u);
    // This second move makes entry 1 current without loading it.
    EXPECT_EQ(left_.list->ItemIndex(), 1);

    Hover(left_.list, 0);
    Hover(left_.list, 1);  // away and back: tried again
    EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(Preview, AnEmptyFileIsReportedAsEmptyWithTheBoxReset)
{
    Photo("photos/a.jpg", 480, 640);
    Write(Path("photos/b.jpg"), "");
    left_.list->SetDirectory(Path("photos"));
    left_.list->ShowPicture(0);
    // The empty file throws, and the picture size drops to 0 while the box goes back to its full
    // 184 x 192.
    EXPECT_THROW(left_.list->ShowPicture(1), Exception);
    EXPECT_EQ(left_.list->PictureWidth(), 0);
    EXPECT_EQ(left_.list->PictureHeight(), 0);
    EXPECT_EQ(left_.image->Width(), 184);
    EXPECT_EQ(left_.image->Height(), 192);
    // The message must mention that the file is empty.
    try {
        left_.list->ShowPicture(1);
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("empty"), std::string::npos) << e.what();
    }
}

TEST_F(Preview, ANewDirectoryKeepsThePictureUntilTheFirstHoverWhichShowsAnyEntry)
{
    Photo("one/a.jpg", 64, 48);
    Photo("one/b.jpg", 64, 48);
    Photo("two/c.jpg", 48, 64);
    Photo("two/d.jpg", 48, 64);
    left_.list->SetDirectory(Path("one"));
    Hover(left_.list, 1);
    const TGraphic* before = Shown(left_.image);
    left_.list->SetDirectory(Path("two"));
    EXPECT_EQ(Shown(left_.image), before);
    EXPECT_EQ(left_.list->PictureWidth(), 64);
    Hover(left_.list, 1);  // the position last shown in the other folder: another photo now
    EXPECT_NE(Shown(left_.image), before);
    EXPECT_EQ(left_.list->PictureWidth(), 48);
    // The 48 x 64 photo is limited by height: 144 x 192.
    EXPECT_EQ(left_.image->Width(), 144);
}

TEST_F(Preview, TheKeptBytesStillPaintAfterTheFileIsGone)
{
    Photo("photos/a.jpg", 64, 48);
    // A pure blue photo, so the centre pixel shows whether its own bytes painted.
    Photo("photos/b.jpg", 640, 480, 0x0000FF);
    left_.list->SetDirectory(Path("photos"));
    Hover(left_.list, 1);
    std::filesystem::remove(Path("photos/b.jpg"));
    // The paint happens after the file is removed, so it must use the bytes read when the pointer
    // arrived.
    UntilPicturesArrive();
    QImage shot = left_.image->Widget(PlatformOnly())->grab().toImage();
    QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_LT(centre.red(), 20);
    EXPECT_GT(centre.blue(), 230);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Preview, LinkingTheSameImageAgainKeepsTheBox)
{
    Photo("photos/a.jpg", 64, 48);
    Photo("photos/b.jpg", 48, 64);
    left_.list->SetDirectory(Path("photos"));
    // Shrinking the image to 50 x 50 and linking it again must not make those bounds the new box:
    // 48 x 64 still fits to 144 x 192.
    left_.image->SetBounds(0, 0, 50, 50);
    left_.list->SetImage(left_.image);
    left_.list->ShowPicture(1);
    EXPECT_EQ(left_.image->Height(), 192);
    EXPECT_EQ(left_.image->Width(), 144);
}

TEST_F(Preview, AnIndexWithoutEntryFailsAfterRecordingIt)
{
    // The index is recorded as LastIndex even though ShowPicture then throws.
    EXPECT_THROW(left_.list->ShowPicture(-1), EListError);
    EXPECT_EQ(left_.list->LastIndex(), -1);
}
