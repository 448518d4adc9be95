#pragma once
#include <optional>
#include <string>

#include "platform/runtime/FileIdentity.h"

// What happened to one name of the last operation, so that callers can show the truth and an undo
// can reverse it (see UndoRecord.h).
struct FileOperationOutcome {
    enum Result { Done, Failed, NotRun };
    std::string source;        // absolute path of the source
    std::string destination;   // absolute path it went to (empty for a delete)
    std::string trashed;       // where a deleted or replaced file now lies in a trash (files/NAME)
    std::string trashInfo;     // its trash record (info/NAME.trashinfo)
    std::string replaced;      // the path of the file it replaced, as spelled on disk: on a card,
                               // a.jpg replaces A.JPG
    Result result = NotRun;
    std::string reason;        // for Failed: why
    std::string companionOf;   // for a companion: the source of the photo it goes with
    bool arrived = false;      // the file is at destination; also after a failure that came once it was
                               // there (a move whose copy arrived but whose original stayed)
    std::optional<FileIdentity> identity;         // of the file the step left: at destination, or in
                                                  // the trash for a delete, right after the step
    std::optional<FileIdentity> trashedIdentity;  // of the file at trashed, right after the step
};
