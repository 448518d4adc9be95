#include "platform/shell/FileSteps.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "platform/runtime/FileOperationError.h"
#include "platform/runtime/PathNames.h"
#include "platform/shell/AtomicRename.h"
#include "platform/shell/CopyIntoPlace.h"
#include "platform/shell/DirectorySync.h"
#include "platform/shell/LeftoverTemporaries.h"
#include "platform/shell/PlaceAtDestination.h"
#include "platform/shell/SameFile.h"
#include "platform/shell/Trash.h"

namespace {

// A copy onto itself would truncate the photo; a move onto itself must not count as done.
void RefuseSameFile(const std::string& source, const struct stat& status, const std::string& destination)
{
    struct stat destinationStatus {};
    if (lstat(destination.c_str(), &destinationStatus) == 0 && NameOneFile(source, status, destination, destinationStatus))
        throw FileOperationError(EINVAL, "source and destination are the same file");
}

void NoteReplaced(FileOperationOutcome& outcome, const std::optional<TrashEntry>& replaced)
{
    if (replaced) {
        outcome.trashed = replaced->file;
        outcome.trashInfo = replaced->info;
        outcome.replaced = replaced->original;
    }
}

// Only the file that was copied goes, and only once its copy is safely in place.
void RemoveOriginal(const std::string& source, const struct stat& copied)
{
    struct stat now {};
    if (lstat(source.c_str(), &now) != 0 || !IsUnchanged(now, copied))
        throw FileOperationError(EAGAIN, "it was copied, but changed meanwhile, so the original is kept too");
    if (unlink(source.c_str()) != 0)
        ThrowSystemError(errno, "it was copied, but the original could not be removed");
    SyncDirectoryAtEnd(ParentDirectoryOf(source));
}

// On a filesystem that ignores letter case, "a.jpg" and "A.JPG" name one entry.
bool IsCaseOnlyRename(const struct stat& source, const std::string& sourcePath, const std::string& target)
{
    const std::string sourceFolder = ParentDirectoryOf(sourcePath);
    const std::string targetFolder = ParentDirectoryOf(target);
    struct stat targetStatus {};
    struct stat sourceFolderStatus {};
    struct stat targetFolderStatus {};
    return lstat(target.c_str(), &targetStatus) == 0 && NameOneFile(sourcePath, source, target, targetStatus)
           && FileNameOf(sourcePath) != FileNameOf(target) && stat(sourceFolder.c_str(), &sourceFolderStatus) == 0
           && stat(targetFolder.c_str(), &targetFolderStatus) == 0
           && NameOneFile(sourceFolder, sourceFolderStatus, targetFolder, targetFolderStatus);
}

// Renaming straight to the other case would be a no-op there. When the target name is still taken
// once the file is out of the way, it is a second hard link on a case-sensitive filesystem: the
// same file after all.
void RenameThroughTemporaryName(const std::string& source, const std::string& target)
{
    std::string temporary;
    if (const int code = MoveToKeptName(source, FileNameOf(source), temporary))
        throw FileOperationError(code);
    const int code = RenameWithoutReplacing(temporary, target);
    if (code == 0)
        return;
    if (RenameWithoutReplacing(temporary, source) != 0)
        throw FileOperationError(code, std::string(std::strerror(code)) + "; the file is now at " + temporary);
    if (code == EEXIST)
        throw FileOperationError(EINVAL, "source and destination are the same file");
    throw FileOperationError(code);
}

}  // namespace

// Only plain files are photos: following a symlink or taking a folder could move or trash far more
// than the name shows.
struct stat RegularFileAt(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        throw FileOperationError(errno);
    if (S_ISLNK(status.st_mode))
        throw FileOperationError(EINVAL, "it is a symbolic link, not a file");
    if (S_ISDIR(status.st_mode))
        throw FileOperationError(EISDIR, "it is a folder, not a file");
    if (!S_ISREG(status.st_mode))
        throw FileOperationError(EINVAL, "it is not a regular file");
    return status;
}

void MoveFileTo(const std::string& source, const struct stat& status, const std::string& destination,
                FileOperationOutcome& outcome)
{
    RefuseSameFile(source, status, destination);
    try {
        NoteReplaced(outcome, PlaceAtDestination(source, destination));
        outcome.arrived = true;
        return;
    } catch (const FileOperationError& error) {
        if (error.Code() != EXDEV)
            throw;
    }
    PreparedCopy copy(source, status, destination);
    PlaceCopy(copy, outcome);
    MakeNamesDurable(ParentDirectoryOf(destination));
    RemoveOriginal(source, status);
}

PreparedCopy PrepareCopyTo(const std::string& source, const struct stat& status, const std::string& destination)
{
    RefuseSameFile(source, status, destination);
    return PreparedCopy(source, status, destination);
}

// A file it replaced went to the trash only once the copy had taken its name.
void PlaceCopy(PreparedCopy& copy, FileOperationOutcome& outcome)
{
    std::optional<TrashEntry> replaced;
    try {
        copy.Place(replaced);
    } catch (const FileOperationError&) {
        NoteReplaced(outcome, replaced);
        outcome.arrived = replaced.has_value();
        throw;
    }
    NoteReplaced(outcome, replaced);
    outcome.arrived = true;
}

void RenameFileTo(const std::string& source, const struct stat& status, const std::string& target,
                  FileOperationOutcome& outcome)
{
    if (!IsCaseOnlyRename(status, source, target)) {
        MoveFileTo(source, status, target, outcome);
        return;
    }
    RenameThroughTemporaryName(source, target);
    outcome.arrived = true;
}

void NoteIdentities(FileOperationOutcome& outcome)
{
    if (outcome.arrived)
        outcome.identity = IdentityOfFile(outcome.destination);
    if (!outcome.trashed.empty()) {
        outcome.trashedIdentity = IdentityOfFile(outcome.trashed);
        if (outcome.destination.empty())
            outcome.identity = outcome.trashedIdentity;
    }
}
