#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/shell/UndoRecord.h"

// The file operations of this run that can be taken back, newest last, and those taken back that can
// be done again. There is one for the whole program: an operation made from either list is taken back
// from either. It holds names, identities and trash records only, of the last Capacity operations.
class TUndoHistory {
public:
    static constexpr std::size_t Capacity = 1000;

    // A new operation: what was taken back can no longer be done again. An operation that changed
    // nothing is not kept.
    void Add(UndoRecord record);
    // Take back the newest operation, or do again the one taken back last; false when there is none.
    bool Undo();
    bool Redo();
    std::size_t UndoCount() const { return FUndo.size(); }
    std::size_t RedoCount() const { return FRedo.size(); }
    // Forgets everything (a test starting afresh).
    void Clear();

private:
    std::deque<UndoRecord> FUndo;
    std::vector<UndoRecord> FRedo;
};

TUndoHistory& FileOperationHistory();
