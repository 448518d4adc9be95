/*
 * Holds the program-wide undo and redo stacks. Add empties redo. Undo and Redo pop the newest
 * record, hand it to TakeBack and push what it reports done onto the other stack. Undo is trimmed
 * from its oldest end.
 */
#include "filelist/UndoHistory.h"

#include "platform/shell/TakeBack.h"

void TUndoHistory::Add(UndoRecord record)
{
    if (record.Empty())
        return;
    FRedo.clear();
    FUndo.push_back(std::move(record));
    if (FUndo.size() > Capacity)
        FUndo.pop_front();
}

bool TUndoHistory::Undo()
{
    if (FUndo.empty())
        return false;
    const UndoRecord record = std::move(FUndo.back());
    FUndo.pop_back();
    // A take-back that changed nothing is not kept for redo, yet the record is used up and true is
    // still returned.
    UndoRecord done = TakeBack(record, "undo");
    if (!done.Empty())
        FRedo.push_back(std::move(done));
    return true;
}

bool TUndoHistory::Redo()
{
    if (FRedo.empty())
        return false;
    const UndoRecord record = std::move(FRedo.back());
    FRedo.pop_back();
    UndoRecord done = TakeBack(record, "redo");
    if (!done.Empty()) {
        FUndo.push_back(std::move(done));
        if (FUndo.size() > Capacity)
            FUndo.pop_front();
    }
    return true;
}

void TUndoHistory::Clear()
{
    FUndo.clear();
    FRedo.clear();
}

TUndoHistory& FileOperationHistory()
{
    static TUndoHistory history;
    return history;
}
