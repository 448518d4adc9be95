/*
 * Builds an UndoRecord from a shell operation's outcomes, taken one at a time and in order. Each
 * outcome adds at most two transfers: the trashed file it replaced, then the file itself.
 */
#include "platform/shell/UndoRecord.h"

void AppendOutcome(UndoRecord& record, UINT operation, const FileOperationOutcome& outcome)
{
    // A trash entry with no destination means the source itself went to the trash. It is recorded
    // as Trashed from its own path, and nothing more is added for it.
    if (!outcome.trashed.empty() && outcome.destination.empty() && outcome.identity) {
        record.transfers.push_back(
            {FileTransfer::Trashed, outcome.source, outcome.trashed, outcome.trashInfo, *outcome.identity});
        return;
    }
    if (!outcome.trashed.empty() && outcome.trashedIdentity)
        record.transfers.push_back(
            {FileTransfer::Trashed, outcome.replaced, outcome.trashed, outcome.trashInfo, *outcome.trashedIdentity});
    if (!outcome.arrived || !outcome.identity)
        return;
    // Only a Done result under an operation other than FO_COPY means the source left its place.
    // Any other arrived file is recorded as Copied.
    const bool originalGone = operation != FO_COPY && outcome.result == FileOperationOutcome::Done;
    record.transfers.push_back({originalGone ? FileTransfer::Moved : FileTransfer::Copied, outcome.source,
                                outcome.destination, {}, *outcome.identity});
}

UndoRecord RecordOfFileOperation(UINT operation, const std::vector<FileOperationOutcome>& outcomes)
{
    UndoRecord record;
    for (const FileOperationOutcome& outcome : outcomes)
        AppendOutcome(record, operation, outcome);
    return record;
}
