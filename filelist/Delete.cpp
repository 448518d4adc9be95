#include "filelist/DDListBox.h"

void TDDListBox::DeleteClick(TObject*)
{
    const bool several = SelCount() >= 2;
    std::string nameList;
    for (const std::string& name : ChosenNames())
        nameList += name + '\0';
    nameList += '\0';
    // A folder that cannot be entered is reported; the closing steps still run.
    if (RunInFolder(FDirectory, taDelete, nameList))
        RemoveChosenEntries(several);
    else
        SetItemIndex(ItemIndex());
    // Files deleted before a failure, or gone since the folder was read, leave this list and every other
    // list of the window that shows the folder.
    RefreshListsShowing({FDirectory});
    ShowCurrentPicture();
}
