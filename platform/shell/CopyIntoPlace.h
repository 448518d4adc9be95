#pragma once
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/shell/Trash.h"

// A copy of the regular file source written into a temporary ".NAME.XXXXXX" beside destination, with
// the source's permissions and modification time, not yet flushed nor named: a group of copies can be
// written before the first flush, which on a card writes out the whole volume. expected is the source
// as the caller examined it: a source that is no longer that file, or that changes while being copied,
// fails. The source is never changed. Throws FileOperationError. A copy never placed is removed.
class PreparedCopy {
public:
    PreparedCopy(const std::string& source, const struct stat& expected, const std::string& destination);
    PreparedCopy(PreparedCopy&&) noexcept;
    PreparedCopy& operator=(PreparedCopy&&) noexcept;
    ~PreparedCopy();

    off_t Size() const;

    // Flushes the copy and gives it the destination's name, so that the name only ever holds a complete,
    // synced copy (PlaceAtDestination keeps any file it replaces, and replaced tells where that went,
    // even when a later step fails). The new name is durable once the caller syncs the folder
    // (MakeNamesDurable), which it must do before anything depends on it. Throws FileOperationError;
    // the temporary is gone either way.
    void Place(std::optional<TrashEntry>& replaced);

private:
    struct Temporary;
    std::unique_ptr<Temporary> temporary_;
};

// Syncs the folder (SyncDirectory), so that the names made in it survive a power cut.
void MakeNamesDurable(const std::string& directory);

// The same file, with the same size and modification time as when it was examined.
bool IsUnchanged(const struct stat& now, const struct stat& examined);
