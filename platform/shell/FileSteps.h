#pragma once
#include <string>
#include <sys/stat.h>

#include "platform/shell/CopyIntoPlace.h"
#include "platform/shell/FileOperationOutcome.h"

// One file's step of a file operation, under the rules every operation keeps: only a regular file
// is taken, a file is never moved or copied onto itself, a file at the destination goes to the trash
// (noted in outcome: trashed, trashInfo, replaced) and a move to another filesystem is a checked copy
// before the original goes. Each throws FileOperationError; what it did up to then is in outcome.
// The shell operation runs them for each name, and an undo for each file it takes back.

// lstat of path, refusing what is not a plain file (a symbolic link, a folder, a device).
struct stat RegularFileAt(const std::string& path);

// status is what RegularFileAt gave for source.
void MoveFileTo(const std::string& source, const struct stat& status, const std::string& destination,
                FileOperationOutcome& outcome);
// A copy is written (PrepareCopyTo), then flushed and named (PlaceCopy), so that a group of copies can
// share their flushes. The new name is durable once the caller syncs its folder (MakeNamesDurable).
PreparedCopy PrepareCopyTo(const std::string& source, const struct stat& status, const std::string& destination);
void PlaceCopy(PreparedCopy& copy, FileOperationOutcome& outcome);
// A move under a new name; on a filesystem that ignores letter case, a new spelling of the same name
// goes through a temporary name.
void RenameFileTo(const std::string& source, const struct stat& status, const std::string& target,
                  FileOperationOutcome& outcome);

// Notes in outcome what the step left behind, as it is right now: the identity of the file at the
// destination (or, for a delete, in the trash) and of the replaced file in the trash.
void NoteIdentities(FileOperationOutcome& outcome);
