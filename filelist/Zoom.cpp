#include "filelist/DDListBox.h"
#include "filelist/PictureFile.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/NaturalSizeWindow.h"
#include "windows/ZoomInFm.h"

// The window takes the size of the picture it shows, read from the file it loads: the picture last
// shown in the preview may be another one (with hover preview off the pointer moves the current entry
// without showing it). A file that fails to load leaves the window as it was.
void TDDListBox::ZoomIn(TObject*)
{
    if (!ZoomInFm)
        ZoomInFm = new TZoomInFm(this);
    TPicture picture;
    LoadPictureFile(picture, FDirectory + Items()[ItemIndex()]);
    CheckNaturalSizeWindow(picture.Width(), picture.Height());
    ZoomInFm->SetClientWidth(picture.Width());
    ZoomInFm->SetClientHeight(picture.Height());
    ZoomInFm->ImageZm->Picture().Assign(picture.SharedGraphic());
    ZoomInFm->Show();
}

void TDDListBox::DblClick()
{
    TListBox::DblClick();
    ZoomIn(this);
}
