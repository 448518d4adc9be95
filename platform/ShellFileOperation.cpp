/*
 * Carries out the SHFileOperationA request for move, copy, rename and delete, on plain files only.
 * Names are read from a list of NUL-terminated strings and made absolute, and every destination is
 * planned before any file changes. The work then runs through RunKeepingWindowsAlive, one file at
 * a time. Each file's outcome is recorded in a static vector that LastFileOperationOutcomes
 * exposes until the next call. The first failure stops the run, marks that file Failed and leaves
 * the earlier files done. A move renames in place and falls back to copying and then removing the
 * original across filesystems; a delete moves the file to the trash.
 */
#include "platform/ShellFileOperation.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicRename.h"
#include "platform/CompanionFiles.h"
#include "platform/CopyIntoPlace.h"
#include "platform/DirectorySync.h"
#include "platform/ErrorReport.h"
#include "platform/FileOperationDelay.h"
#include "platform/FileOperationError.h"
#include "platform/KeepWindowsAlive.h"
#include "platform/LeftoverTemporaries.h"
#include "platform/PathNames.h"
#include "platform/PlaceAtDestination.h"
#include "platform/SameFile.h"
#include "platform/Trash.h"

namespace {

std::vector<FileOperationOutcome>& Outcomes()
{
    // One vector shared by every call; each call clears it before filling it.
    static std::vector<FileOperationOutcome> outcomes;
    return outcomes;
}

std::vector<std::string> NamesIn(const char* list)
{
    std::vector<std::string> names;
    // The list ends at an empty name: "a\0b\0\0" gives {"a","b"}. A null list gives no names.
    for (const char* name = list; name && *name; name += std::strlen(name) + 1)
        names.emplace_back(name);
    return names;
}

std::string VerbFor(UINT operation)
{
    switch (operation) {
    case FO_MOVE: return "move";
    case FO_COPY: return "copy";
    case FO_DELETE: return "delete";
    case FO_RENAME: return "rename";
    default: return "change";
    }
}

// Only plain files are photos: following a symlink or taking a folder could move or trash far more
// than the name shows.
struct stat RegularFileAt(const std::string& path)
{
    struct stat status {};
    // lstat examines a link itself, so the checks below see it.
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

// A copy onto itself would truncate the photo; a move onto itself must not count as done.
void RefuseSameFile(const std::string& source, const struct stat& status, const std::string& destination)
{
    struct stat destinationStatus {};
    // A destination that does not exist yet passes.
    if (lstat(destination.c_str(), &destinationStatus) == 0 && NameOneFile(source, status, destination, destinationStatus))
        throw FileOperationError(EINVAL, "source and destination are the same file");
}

void NoteReplaced(FileOperationOutcome& outcome, const std::optional<TrashEntry>& replaced)
{
    // The trashed file and its former path are recorded, so an overwritten destination can still
    // be found.
    if (replaced) {
        outcome.trashed = replaced->file;
        outcome.replaced = replaced->original;
    }
}

void CopyTo(const std::string& source, const struct stat& status, const std::string& destination,
            FileOperationOutcome& outcome)
{
    std::optional<TrashEntry> replaced;
    try {
        CopyIntoPlace(source, status, destination, replaced);
    } catch (const FileOperationError&) {
        // The replacement is noted even when the copy fails, since the old destination may already
        // be in the trash.
        NoteReplaced(outcome, replaced);
        throw;
    }
    NoteReplaced(outcome, replaced);
}

// Only the file that was copied goes, and only once its copy is safely in place.
void RemoveOriginal(const std::string& source, const struct stat& copied)
{
    struct stat now {};
    // The source is compared with the record read before the copy; any change keeps both files.
    if (lstat(source.c_str(), &now) != 0 || !IsUnchanged(now, copied))
        throw FileOperationError(EAGAIN, "it was copied, but changed meanwhile, so the original is kept too");
    if (unlink(source.c_str()) != 0)
        ThrowSystemError(errno, "it was copied, but the original could not be removed");
    SyncDirectory(ParentDirectoryOf(source));
}

void MoveTo(const std::string& source, const struct stat& status, const std::string& destination,
            FileOperationOutcome& outcome)
{
    // The same-file check comes first, so neither branch can act on one file under two names.
    RefuseSameFile(source, status, destination);
    try {
        NoteReplaced(outcome, PlaceAtDestination(source, destination));
        return;
    } catch (const FileOperationError& error) {
        // Only a cross-filesystem failure (EXDEV) falls back to copying; any other error stops
        // here.
        if (error.Code() != EXDEV)
            throw;
    }
    CopyTo(source, status, destination, outcome);
    RemoveOriginal(source, status);
}

// On a filesystem that ignores letter case, "a.jpg" and "A.JPG" name one entry.
bool IsCaseOnlyRename(const struct stat& source, const std::string& sourcePath, const std::string& target)
{
    const std::string sourceFolder = ParentDirectoryOf(sourcePath);
    const std::string targetFolder = ParentDirectoryOf(target);
    struct stat targetStatus {};
    struct stat sourceFolderStatus {};
    struct stat targetFolderStatus {};
    // For example "a.jpg" to "A.JPG": the target exists, is the same file, has a different name,
    // and sits in the same folder.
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
    // If the file cannot be put back, the message says where it is now.
    if (RenameWithoutReplacing(temporary, source) != 0)
        throw FileOperationError(code, std::string(std::strerror(code)) + "; the file is now at " + temporary);
    // EEXIST means the target name still exists while the file is away, so it is a second link to
    // the same file.
    if (code == EEXIST)
        throw FileOperationError(EINVAL, "source and destination are the same file");
    throw FileOperationError(code);
}

void RenameTo(const std::string& source, const struct stat& status, const std::string& target,
              FileOperationOutcome& outcome)
{
    if (IsCaseOnlyRename(status, source, target))
        RenameThroughTemporaryName(source, target);
    else
        MoveTo(source, status, target, outcome);
}

std::string DestinationFolder(const char* pTo)
{
    if (!pTo || !*pTo)
        throw FileOperationError(EINVAL, "there is no destination folder");
    const std::string folder = AbsolutePathOf(pTo);
    struct stat status {};
    // Unlike the sources, the folder is checked with stat, so a link to a folder is accepted.
    if (stat(folder.c_str(), &status) != 0)
        ThrowSystemError(errno, "the destination folder " + folder + " cannot be used");
    if (!S_ISDIR(status.st_mode))
        throw FileOperationError(ENOTDIR, "the destination " + folder + " is not a folder");
    return folder;
}

std::string RenameTarget(const char* pTo, std::size_t nameCount)
{
    if (nameCount != 1)
        throw FileOperationError(EINVAL, "a rename takes exactly one file");
    if (!pTo || !*pTo)
        throw FileOperationError(EINVAL, "there is no new name");
    // A trailing slash would name a folder, not a file.
    if (pTo[std::strlen(pTo) - 1] == '/')
        throw FileOperationError(EINVAL, "the new name is a folder path");
    return AbsolutePathOf(pTo);
}

// Sets every destination before anything changes, so that a bad destination changes nothing.
void PlanDestinations(const SHFILEOPSTRUCT& op, std::vector<FileOperationOutcome>& outcomes)
{
    switch (op.wFunc) {
    case FO_MOVE:
    case FO_COPY: {
        const std::string folder = DestinationFolder(op.pTo);
        // Each destination is the folder joined with the source's file name.
        for (auto& outcome : outcomes)
            outcome.destination = JoinedPath(folder, FileNameOf(outcome.source));
        return;
    }
    case FO_RENAME:
        // The names were checked to be non-empty before planning, so front() exists.
        outcomes.front().destination = RenameTarget(op.pTo, outcomes.size());
        return;
    case FO_DELETE:
        return;
    default:
        throw FileOperationError(EINVAL, "unknown file operation " + std::to_string(op.wFunc));
    }
}

void Run(UINT operation, FileOperationOutcome& outcome)
{
    // The source is checked again immediately before each file is handled, since it may have
    // changed since planning.
    const struct stat status = RegularFileAt(outcome.source);
    switch (operation) {
    case FO_MOVE: MoveTo(outcome.source, status, outcome.destination, outcome); break;
    case FO_COPY:
        RefuseSameFile(outcome.source, status, outcome.destination);
        CopyTo(outcome.source, status, outcome.destination, outcome);
        break;
    case FO_RENAME: RenameTo(outcome.source, status, outcome.destination, outcome); break;
    // A delete goes to the trash; only the trashed location is recorded.
    case FO_DELETE: outcome.trashed = MoveToTrash(outcome.source).file; break;
    }
}

std::string MessageFor(UINT operation, const FileOperationOutcome* outcome, const std::string& reason)
{
    // For example: Cannot move "/a/x.jpg" to "/b/x.jpg": followed by the reason.
    std::string message = "Cannot " + VerbFor(operation);
    if (outcome) {
        message += " \"" + outcome->source + "\"";
        if (!outcome->destination.empty())
            message += " to \"" + outcome->destination + "\"";
    }
    return message + ": " + reason;
}

}  // namespace

int SHFileOperationA(SHFILEOPSTRUCT* op)
{
    auto& outcomes = Outcomes();
    outcomes.clear();
    // Returns 0 on success; on failure it returns the error's code, or EIO when that code is 0.
    op->fAnyOperationsAborted = false;
    std::size_t current = 0;
    try {
        for (const std::string& name : NamesIn(op->pFrom))
            outcomes.emplace_back().source = AbsolutePathOf(name);
        if (outcomes.empty())
            throw FileOperationError(EINVAL, "no file was named");
        // Options that would change where files go are not offered; doing something else silently
        // would be worse than refusing.
        if (op->fFlags & (FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE))
            throw FileOperationError(EINVAL, "unsupported file operation options");
        PlanDestinations(*op, outcomes);
        // Names are resolved and the record is read above, on the calling thread: the work below
        // sees neither the current folder nor the caller's strings, and the windows stay alive.
        // Reading the folders for companions is part of the work: a card's folder may be slow.
        const UINT operation = op->wFunc;
        const auto delay = FileOperationDelay();
        RunKeepingWindowsAlive([&] {
            TidyLeftoversAround(outcomes);
            AddCompanions(outcomes);
            // The catch below reads current to find the file being worked on; a failure before the
            // loop leaves it at 0, so the first file is marked.
            for (; current < outcomes.size(); ++current) {
                // The delay comes before every file, the first included.
                std::this_thread::sleep_for(delay);
                Run(operation, outcomes[current]);
                outcomes[current].result = FileOperationOutcome::Done;
            }
        });
        return 0;
    } catch (const FileOperationError& error) {
        op->fAnyOperationsAborted = true;
        // With no names at all there is no file to mark.
        FileOperationOutcome* failed = current < outcomes.size() ? &outcomes[current] : nullptr;
        if (failed) {
            failed->result = FileOperationOutcome::Failed;
            failed->reason = error.what();
        }
        // With FOF_NOERRORUI the outcome is still recorded, but no report is shown.
        if (!(op->fFlags & FOF_NOERRORUI))
            ReportError(MessageFor(op->wFunc, failed, error.what()));
        return error.Code() != 0 ? error.Code() : EIO;
    }
}

// The outcomes of the last call, including any files AddCompanions added.
const std::vector<FileOperationOutcome>& LastFileOperationOutcomes()
{
    return Outcomes();
}

int SetCurrentDirectoryA(const char* path)
{
    // Returns 1 on success and 0 on a null path or a failed chdir.
    return path && chdir(path) == 0 ? 1 : 0;
}
