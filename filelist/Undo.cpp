#include <algorithm>

#include "filelist/DDListBox.h"
#include "filelist/UndoHistory.h"
#include "platform/widgets/ErrorReport.h"

// Either list serves: the history is the program's, and both lists are shown afresh.
void TDDListBox::UndoFileOperation()
{
    if (FileOperationHistory().Undo())
        ShowEveryListAfresh();
}

void TDDListBox::RedoFileOperation()
{
    if (FileOperationHistory().Redo())
        ShowEveryListAfresh();
}

// Files came back and went in folders that either list may show. Each list keeps its current entry
// where the name is still there; where it went, the highlight goes to the entry before it, as after a
// delete. Each preview then shows its list's current entry, as after a drop.
void TDDListBox::ShowEveryListAfresh()
{
    for (TDDListBox* list : FileListsOfWindow()) {
        const int index = list->ItemIndex();
        RunReportingErrors([list, index] {
            list->ReloadDirectoryKeepingSelection();
            if (list->ItemIndex() == -1 && index >= 0 && list->Items().Count() > 0)
                list->SetItemIndex(std::min(std::max(0, index - 1), list->Items().Count() - 1));
            list->ShowCurrentPicture();
        });
    }
}
