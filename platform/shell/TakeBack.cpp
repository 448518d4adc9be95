#include "platform/shell/TakeBack.h"

#include <set>
#include <unistd.h>

#include "platform/runtime/FileOperationError.h"
#include "platform/runtime/PathNames.h"
#include "platform/shell/FileSteps.h"
#include "platform/shell/LeftoverTemporaries.h"
#include "platform/shell/PlaceAtDestination.h"
#include "platform/shell/Trash.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/KeepWindowsAlive.h"

namespace {

// Why the file at path is not the one the operation left there, or empty when it is.
std::string WhyNotTheSame(const std::string& path, const FileIdentity& left, bool inTrash)
{
    const auto now = IdentityOfFile(path);
    if (!now)
        return inTrash ? "it is no longer in the trash" : "it is no longer there";
    if (!now->IsSameFile(left))
        return "another file has taken its name";
    if (!(*now == left))
        return "it was changed since";
    return {};
}

// The place that taking back transfer puts a file into; none for a file that goes to the trash.
std::string PlaceItReturnsTo(const FileTransfer& transfer)
{
    return transfer.kind == FileTransfer::Moved || transfer.kind == FileTransfer::Trashed ? transfer.from
                                                                                           : std::string();
}

void NoteTransfer(UndoRecord& done, FileTransfer::Kind kind, const std::string& from, const std::string& to,
                  const std::string& trashInfo)
{
    if (const auto identity = IdentityOfFile(to))
        done.transfers.push_back({kind, from, to, trashInfo, *identity});
}

void SendToTrash(const std::string& path, UndoRecord& done)
{
    const TrashEntry entry = MoveToTrash(path);
    NoteTransfer(done, FileTransfer::Trashed, path, entry.file, entry.info);
}

void MoveBack(const FileTransfer& transfer, UndoRecord& done)
{
    FileOperationOutcome outcome;
    outcome.source = transfer.to;
    outcome.destination = transfer.from;
    try {
        RenameFileTo(transfer.to, RegularFileAt(transfer.to), transfer.from, outcome);
    } catch (const FileOperationError&) {
        outcome.result = FileOperationOutcome::Failed;
        NoteIdentities(outcome);
        AppendOutcome(done, FO_MOVE, outcome);
        throw;
    }
    outcome.result = FileOperationOutcome::Done;
    NoteIdentities(outcome);
    AppendOutcome(done, FO_MOVE, outcome);
}

// A trashed file takes its place again, any file there now going to the trash; then its record goes,
// so that trash tools no longer list it.
void RestoreFromTrash(const FileTransfer& transfer, UndoRecord& done)
{
    const auto replaced = PlaceAtDestination(transfer.to, transfer.from);
    unlink(transfer.trashInfo.c_str());
    if (replaced)
        NoteTransfer(done, FileTransfer::Trashed, replaced->original, replaced->file, replaced->info);
    NoteTransfer(done, FileTransfer::Restored, transfer.to, transfer.from, transfer.trashInfo);
}

void TakeBackOne(const FileTransfer& transfer, UndoRecord& done)
{
    switch (transfer.kind) {
    case FileTransfer::Moved: MoveBack(transfer, done); break;
    case FileTransfer::Copied:
    case FileTransfer::Restored: SendToTrash(transfer.to, done); break;
    case FileTransfer::Trashed: RestoreFromTrash(transfer, done); break;
    }
}

// The folders outside the trashes that taking back record takes files from and puts them in: an undo
// killed there may have left its temporaries.
std::set<std::string> FoldersItWorksIn(const UndoRecord& record)
{
    std::set<std::string> folders;
    for (const FileTransfer& transfer : record.transfers) {
        if (transfer.kind == FileTransfer::Moved || transfer.kind == FileTransfer::Trashed)
            folders.insert(ParentDirectoryOf(transfer.from));
        if (transfer.kind != FileTransfer::Trashed)
            folders.insert(ParentDirectoryOf(transfer.to));
    }
    return folders;
}

}  // namespace

UndoRecord TakeBack(const UndoRecord& record, const std::string& what)
{
    UndoRecord done;
    std::vector<std::string> leftAsTheyAre;
    std::set<std::string> stillTaken;  // places that a file left as it is still holds
    RunKeepingWindowsAlive([&] {
        TidyLeftoversIn(FoldersItWorksIn(record));
        for (auto transfer = record.transfers.rbegin(); transfer != record.transfers.rend(); ++transfer) {
            const std::string returnsTo = PlaceItReturnsTo(*transfer);
            std::string why = WhyNotTheSame(transfer->to, transfer->identity, transfer->kind == FileTransfer::Trashed);
            if (why.empty() && stillTaken.count(returnsTo))
                why = "its place " + returnsTo + " still holds the file that replaced it";
            if (why.empty()) {
                try {
                    TakeBackOne(*transfer, done);
                } catch (const FileOperationError& error) {
                    why = error.what();
                }
            }
            if (!why.empty()) {
                // A trashed file is known by the place it was taken from.
                const std::string& name = transfer->kind == FileTransfer::Trashed ? transfer->from : transfer->to;
                leftAsTheyAre.push_back("\"" + name + "\": " + why);
                // A place emptied since (an undo killed halfway sent the file there to the trash) has
                // nothing to push aside.
                if (IdentityOfFile(transfer->to))
                    stillTaken.insert(transfer->to);
            }
        }
    });
    if (!leftAsTheyAre.empty()) {
        std::string message = "Cannot " + what + " ";
        if (leftAsTheyAre.size() == 1)
            message += leftAsTheyAre.front();
        else
            message += "these " + std::to_string(leftAsTheyAre.size()) + " files:";
        if (leftAsTheyAre.size() > 1)
            for (const std::string& line : leftAsTheyAre)
                message += "\n" + line;
        ReportError(message);
    }
    return done;
}
