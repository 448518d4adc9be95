#include "platform/shell/ShellFileOperation.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <set>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/FileOperationError.h"
#include "platform/runtime/PathNames.h"
#include "platform/shell/CompanionFiles.h"
#include "platform/shell/CopyIntoPlace.h"
#include "platform/shell/FileOperationDelay.h"
#include "platform/shell/FileSteps.h"
#include "platform/shell/LeftoverTemporaries.h"
#include "platform/shell/Trash.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/KeepWindowsAlive.h"

namespace {

std::vector<FileOperationOutcome>& Outcomes()
{
    static std::vector<FileOperationOutcome> outcomes;
    return outcomes;
}

std::vector<std::string> NamesIn(const char* list)
{
    std::vector<std::string> names;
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

std::string DestinationFolder(const char* pTo)
{
    if (!pTo || !*pTo)
        throw FileOperationError(EINVAL, "there is no destination folder");
    const std::string folder = AbsolutePathOf(pTo);
    struct stat status {};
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
        for (auto& outcome : outcomes)
            outcome.destination = JoinedPath(folder, FileNameOf(outcome.source));
        return;
    }
    case FO_RENAME:
        outcomes.front().destination = RenameTarget(op.pTo, outcomes.size());
        return;
    case FO_DELETE:
        return;
    default:
        throw FileOperationError(EINVAL, "unknown file operation " + std::to_string(op.wFunc));
    }
}

// Through FUSE a card's flush writes out the whole volume, and its cost is mostly fixed: copies are
// written a group at a time, then flushed and named one by one in order. The first flush of a group
// writes out the rest of it, and a name still only ever holds a whole, flushed photo.
constexpr std::size_t kCopyGroupFiles = 256;
constexpr off_t kCopyGroupBytes = off_t(1) << 30;

void MarkDone(FileOperationOutcome& outcome)
{
    NoteIdentities(outcome);
    outcome.result = FileOperationOutcome::Done;
}

// Places group, the copies of outcomes[current...], advancing current past each one placed: on a
// failure current is the one that failed, and the copies after it are removed.
void PlaceCopies(std::vector<PreparedCopy>& group, std::vector<FileOperationOutcome>& outcomes, std::size_t& current)
{
    for (PreparedCopy& copy : group) {
        PlaceCopy(copy, outcomes[current]);
        MarkDone(outcomes[current]);
        ++current;
    }
    group.clear();
}

// Each name as if copied on its own: the first failure stops the operation, with everything before it
// done and nothing after it begun.
void RunCopies(std::vector<FileOperationOutcome>& outcomes, std::size_t& current, std::chrono::milliseconds delay)
{
    while (current < outcomes.size()) {
        std::vector<PreparedCopy> group;
        off_t bytes = 0;
        try {
            for (std::size_t next = current;
                 next < outcomes.size() && group.size() < kCopyGroupFiles && bytes < kCopyGroupBytes; ++next) {
                std::this_thread::sleep_for(delay);
                const FileOperationOutcome& outcome = outcomes[next];
                group.push_back(PrepareCopyTo(outcome.source, RegularFileAt(outcome.source), outcome.destination));
                bytes += group.back().Size();
            }
        } catch (const FileOperationError&) {
            PlaceCopies(group, outcomes, current);
            throw;
        }
        PlaceCopies(group, outcomes, current);
    }
}

void Run(UINT operation, FileOperationOutcome& outcome)
{
    const struct stat status = RegularFileAt(outcome.source);
    switch (operation) {
    case FO_MOVE: MoveFileTo(outcome.source, status, outcome.destination, outcome); break;
    case FO_RENAME: RenameFileTo(outcome.source, status, outcome.destination, outcome); break;
    case FO_DELETE: {
        const TrashEntry entry = MoveToTrash(outcome.source);
        outcome.trashed = entry.file;
        outcome.trashInfo = entry.info;
        break;
    }
    }
}

// Copies depend on nothing else, so their new names are made durable together, once a folder, when the
// copying ends (a flush per photo is what makes a card slow); what a move removes waits for its own.
void MakeCopiesDurable(UINT operation, const std::vector<FileOperationOutcome>& outcomes)
{
    if (operation != FO_COPY)
        return;
    std::set<std::string> folders;
    for (const FileOperationOutcome& outcome : outcomes)
        if (outcome.arrived)
            folders.insert(ParentDirectoryOf(outcome.destination));
    for (const std::string& folder : folders)
        MakeNamesDurable(folder);
}

std::string MessageFor(UINT operation, const FileOperationOutcome* outcome, const std::string& reason)
{
    std::string message = "Cannot " + VerbFor(operation);
    if (outcome) {
        message += " \"" + outcome->source + "\"";
        if (!outcome->destination.empty())
            message += " to \"" + outcome->destination + "\"";
    }
    return message + ": " + reason;
}

// Notes the failure on the name it happened to and tells it; returns its errno.
int Failed(SHFILEOPSTRUCT& op, std::vector<FileOperationOutcome>& outcomes, std::size_t current, const FileOperationError& error)
{
    op.fAnyOperationsAborted = true;
    FileOperationOutcome* failed = current < outcomes.size() ? &outcomes[current] : nullptr;
    if (failed) {
        NoteIdentities(*failed);
        failed->result = FileOperationOutcome::Failed;
        failed->reason = error.what();
    }
    if (!(op.fFlags & FOF_NOERRORUI))
        ReportError(MessageFor(op.wFunc, failed, error.what()));
    return error.Code() != 0 ? error.Code() : EIO;
}

}  // namespace

int SHFileOperationA(SHFILEOPSTRUCT* op)
{
    auto& outcomes = Outcomes();
    outcomes.clear();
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
            try {
                if (operation == FO_COPY)
                    RunCopies(outcomes, current, delay);
                else
                    for (; current < outcomes.size(); ++current) {
                        std::this_thread::sleep_for(delay);
                        Run(operation, outcomes[current]);
                        MarkDone(outcomes[current]);
                    }
            } catch (...) {
                try {
                    MakeCopiesDurable(operation, outcomes);
                } catch (const FileOperationError&) {
                    // The first failure is the one to tell.
                }
                throw;
            }
            MakeCopiesDurable(operation, outcomes);
        });
        return 0;
    } catch (const FileOperationError& error) {
        return Failed(*op, outcomes, current, error);
    } catch (const std::bad_alloc&) {
        return Failed(*op, outcomes, current, FileOperationError(ENOMEM, "there is not enough memory"));
    } catch (const std::exception& error) {
        // The callers know errno codes only: whatever else went wrong is an input/output error.
        return Failed(*op, outcomes, current, FileOperationError(EIO, error.what()));
    }
}

const std::vector<FileOperationOutcome>& LastFileOperationOutcomes()
{
    return Outcomes();
}

int SetCurrentDirectoryA(const char* path)
{
    return path && chdir(path) == 0 ? 1 : 0;
}
