#include "platform/shell/SameFile.h"

#include <dirent.h>
#include <optional>
#include <strings.h>

#include "platform/runtime/PathNames.h"

namespace {

// The entry of folder that name opens: name itself when the folder holds it so spelled, else the one
// entry equal to it but for ASCII letter case. Letters beyond ASCII are left as typed: folding them
// as the card does would need its own case table.
std::optional<std::string> EntrySpelling(const std::string& folder, const std::string& name)
{
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return std::nullopt;
    std::optional<std::string> found;
    int matches = 0;
    while (const dirent* entry = readdir(directory)) {
        if (name == entry->d_name) {
            found = name;
            matches = 1;
            break;
        }
        if (strcasecmp(name.c_str(), entry->d_name) == 0) {
            found = entry->d_name;
            ++matches;
        }
    }
    closedir(directory);
    return matches == 1 ? found : std::nullopt;
}

}  // namespace

std::string AsSpelledOnDisk(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const std::string parent = ParentDirectoryOf(path);
    if (path.empty() || path.front() != '/' || name == "/" || name == "." || name == "..")
        return path;
    const std::string folder = parent == "/" ? parent : AsSpelledOnDisk(parent);
    return JoinedPath(folder, EntrySpelling(folder, name).value_or(name));
}

std::string WithNameAsSpelledOnDisk(const std::string& path)
{
    const std::string folder = ParentDirectoryOf(path);
    const std::string name = FileNameOf(path);
    const auto spelled = EntrySpelling(folder, name);
    return spelled && *spelled != name ? JoinedPath(folder, *spelled) : path;
}

bool NameOneFile(const std::string& first, const struct stat& firstStatus, const std::string& second,
                 const struct stat& secondStatus)
{
    if (firstStatus.st_dev != secondStatus.st_dev)
        return false;
    if (firstStatus.st_ino == secondStatus.st_ino)
        return true;
    // Two inodes of one device are two files, except where the numbers come from the spelling; only
    // then can the spellings differ and still lead to one entry, so this costs a folder read only there.
    return AsSpelledOnDisk(AbsolutePathOf(first)) == AsSpelledOnDisk(AbsolutePathOf(second));
}
