#include "platform/shell/LeftoverTemporaries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/FileOperationError.h"
#include "platform/runtime/PathNames.h"
#include "platform/shell/AtomicRename.h"
#include "platform/shell/Trash.h"

namespace {

constexpr const char kKeptMark[] = ".picsift-";
constexpr std::size_t kKeptMarkSize = sizeof kKeptMark - 1;
constexpr std::size_t kSuffixSize = 6;

bool IsSuffix(const std::string& text, std::size_t from)
{
    if (text.size() != from + kSuffixSize)
        return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// .NAME.XXXXXX
bool IsCopyBeingWritten(const std::string& name)
{
    return name.size() >= 3 + kSuffixSize && name.front() == '.' && name[name.size() - kSuffixSize - 1] == '.'
           && IsSuffix(name, name.size() - kSuffixSize);
}

// NAME.picsift-XXXXXX, with NAME the name it belongs under.
bool IsKeptFile(const std::string& name, std::string& ownName)
{
    const std::size_t tail = kKeptMarkSize + kSuffixSize;
    if (name.size() <= tail || name.compare(name.size() - tail, kKeptMarkSize, kKeptMark) != 0
        || !IsSuffix(name, name.size() - kSuffixSize))
        return false;
    ownName = name.substr(0, name.size() - tail);
    return true;
}

bool IsBefore(const timespec& time, const timespec& cutoff)
{
    return time.tv_sec < cutoff.tv_sec || (time.tv_sec == cutoff.tv_sec && time.tv_nsec < cutoff.tv_nsec);
}

std::string RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixSize; ++i)
        suffix += letters[pick(random)];
    return suffix;
}

void PutBack(const std::string& path, const std::string& ownPath)
{
    if (RenameWithoutReplacing(path, ownPath) != EEXIST)
        return;
    try {
        MoveToTrash(path, ownPath);
    } catch (const FileOperationError&) {
        // It stays where a user sees it.
    }
}

// The fine clock: a file made before the start reads as older whether the kernel stamped it with its
// coarse clock or a finer one (a coarse start would lag those by up to a tick); one made within a tick
// after the start may read as older too. A card through FUSE has no change time of its own (it shows
// the modification time, which a copy takes from its photo) and rounds times down to 1 or 2 s: there
// a file that another instance of the program is copying or replacing in the same folder at that
// moment can look old. Taken away, it makes that instance fail and say so; nothing is lost: a copy's
// source is still in place, and a whole file goes back to its name or to the trash.
timespec ProcessStart()
{
    static const timespec start = [] {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return now;
    }();
    return start;
}

// Taken when the library loads: close enough to the process's start, and before any file it writes.
[[maybe_unused]] const timespec kStartAtLoad = ProcessStart();

}  // namespace

int MoveToKeptName(const std::string& path, const std::string& name, std::string& keptPath)
{
    const std::string folder = ParentDirectoryOf(path);
    const std::string base = TruncatedName(name, NAME_MAX - kKeptMarkSize - kSuffixSize);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = JoinedPath(folder, base + kKeptMark + RandomSuffix());
        const int code = RenameWithoutReplacing(path, candidate);
        if (code == 0)
            keptPath = candidate;
        if (code != EEXIST)
            return code;
    }
    return EEXIST;
}

void TidyLeftovers(const std::string& folder, const timespec& cutoff)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        std::string ownName;
        const bool written = IsCopyBeingWritten(name);
        if (!written && !IsKeptFile(name, ownName))
            continue;
        const std::string path = JoinedPath(folder, name);
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !IsBefore(status.st_mtim, cutoff)
            || !IsBefore(status.st_ctim, cutoff))
            continue;
        if (written)
            unlink(path.c_str());
        else
            PutBack(path, JoinedPath(folder, ownName));
    }
}

void TidyLeftoversIn(const std::set<std::string>& folders)
{
    static std::mutex mutex;
    static std::set<std::string> tidied;
    for (const std::string& folder : folders) {
        {
            std::lock_guard lock(mutex);
            if (!tidied.insert(folder).second)
                continue;
        }
        TidyLeftovers(folder, ProcessStart());
    }
}

void TidyLeftoversAround(const std::vector<FileOperationOutcome>& outcomes)
{
    std::set<std::string> folders;
    for (const FileOperationOutcome& outcome : outcomes) {
        folders.insert(ParentDirectoryOf(outcome.source));
        if (!outcome.destination.empty())
            folders.insert(ParentDirectoryOf(outcome.destination));
    }
    TidyLeftoversIn(folders);
}
