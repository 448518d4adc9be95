#include <vector>

#include "filelist/DDListBox.h"
#include "filelist/ReplacedEntries.h"
#include "platform/widgets/ErrorReport.h"

void TDDListBox::MouseDown(TMouseButton, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    if (ItemAtPos({X, Y}, true) == -1)
        return;
    BeginDrag(false);
    FAction = Shift.Contains(ssShift) ? taCopy : taMove;
    if (Shift.Contains(ssAlt))
        FAction = taMove;
    SetDragCursor(FAction == taCopy ? crDragCopy : crDrag);
}

void TDDListBox::DragOver(TObject* Source, int, int, TDragState, bool& Accept)
{
    if (dynamic_cast<TDDListBox*>(Source))
        Accept = true;
}

void TDDListBox::DragDrop(TObject* Source, int, int)
{
    auto* S = dynamic_cast<TDDListBox*>(Source);
    if (!S)
        return;
    const bool several = S->SelCount() >= 2;
    const std::vector<std::string> dropped = S->ChosenNames();

    // One name the target already shows: nothing to do. Of several, the files all go to the shell, which
    // keeps any file it replaces in the trash, but the target shows each name once.
    bool skip = !several && Items().IndexOf(dropped.front()) != -1;
    std::string nameList;
    for (const std::string& name : dropped) {
        if (Items().IndexOf(name) == -1)
            Items().Add(name);
        nameList += name;
        nameList += '\0';
    }
    nameList += '\0';

    if (skip) {
        // Nothing changes, and the user must not believe the photo went: say so, but for a drop back onto
        // the list it came from, where nobody expects a change.
        if (S != this)
            ReportError("\"" + dropped.front() + "\" was not " + (S->FAction == taCopy ? "copied" : "moved") +
                        ": the folder " + FDirectory + " already has a photo of that name.");
    } else {
        // A folder that cannot be entered is reported; the closing steps still run.
        bool done = RunInFolder(S->FDirectory, S->FAction, nameList);
        bool moved = S->FAction == taMove || S->FAction == taDelete;
        if (done)
            RemoveEntriesReplacedUnderOtherSpellings(Items());
        if (done && moved)
            S->RemoveChosenEntries(several);
        // Part of the drop may have gone through before a failure, a failure may come from a file or folder
        // that changed since the lists were read, and other lists may show either folder: all show what is
        // on disk.
        RefreshListsShowing({S->FDirectory, FDirectory});
    }

    S->ShowCurrentPicture();
}
