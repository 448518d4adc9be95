#pragma once
#include <string>

#include "platform/shell/UndoRecord.h"

// Does the opposite of what record did, last file first, under the rules of every file operation: a
// moved file goes back (its old name, if taken since, sends the file there to the trash), a copy goes
// to the trash, a trashed file comes back to its place and its trash record goes, as a trash tool's
// restore does. Nothing is erased. The folders it works in are tidied first, as an operation's are
// (LeftoverTemporaries.h): an undo killed halfway leaves the same temporaries.
//
// A file is taken back only while it is what the operation left: the same device, inode, size and
// modification time. One that changed or went since stays as it is; while its place holds it, or
// another file, so does the file it had replaced, which would otherwise push that aside; the rest is
// still taken back. Every file left so is named, with why, in one report: "Cannot " + what ("undo",
// "redo") + " \"FILE\": why".
//
// Returns the record of what it did: taking that back does it again.
UndoRecord TakeBack(const UndoRecord& record, const std::string& what);
