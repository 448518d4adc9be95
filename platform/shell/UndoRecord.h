#pragma once
#include <string>
#include <vector>

#include "platform/runtime/FileIdentity.h"
#include "platform/shell/ShellFileOperation.h"

// What one file operation did, file by file and in order, with what it takes to do the opposite:
// names, identities and trash records, never the files' data.
struct FileTransfer {
    enum Kind {
        Moved,     // from -> to, within a filesystem or as a copy whose original went
        Copied,    // from -> to, from staying where it is
        Trashed,   // from -> to, a file in a trash with the record trashInfo
        Restored,  // from a trash (from, whose record trashInfo is gone) back to its place, to
    };
    Kind kind = Moved;
    std::string from;
    std::string to;
    std::string trashInfo;
    FileIdentity identity;  // of the file at to, right after
};

struct UndoRecord {
    std::vector<FileTransfer> transfers;
    bool Empty() const { return transfers.empty(); }
};

// Adds what one name's step did (see FileOperationOutcome): the file it replaced going to the trash,
// then the file itself. A step that failed adds what it had done before it stopped; a move that
// failed once its copy had arrived counts as a copy.
void AppendOutcome(UndoRecord& record, UINT operation, const FileOperationOutcome& outcome);

// The record of a shell operation from its outcomes, companions included.
UndoRecord RecordOfFileOperation(UINT operation, const std::vector<FileOperationOutcome>& outcomes);
