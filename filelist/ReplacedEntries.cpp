/*
 * Drops from the list the old names of files that the last shell operation replaced under another
 * spelling. Where the old and new names match exactly, the list already shows a single entry.
 */
#include "filelist/ReplacedEntries.h"

#include "platform/runtime/PathNames.h"
#include "platform/shell/ShellFileOperation.h"

void RemoveEntriesReplacedUnderOtherSpellings(TStrings& items)
{
    for (const FileOperationOutcome& outcome : LastFileOperationOutcomes()) {
        if (outcome.result != FileOperationOutcome::Done || outcome.replaced.empty())
            continue;
        const std::string old = FileNameOf(outcome.replaced);
        if (old == FileNameOf(outcome.destination))
            continue;
        if (const int index = items.IndexOf(old); index != -1)
            items.Delete(index);
    }
}
