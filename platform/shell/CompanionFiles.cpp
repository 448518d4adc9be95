/*
 * Finds the RAW, sidecar and thumbnail files that share a photo's name, and adds them to a file
 * operation's plan. CompanionIndex reads a folder once and groups candidate names by stem. Of
 * picks, for one photo, the names with its stem, plus the .xmp files named after the full photo
 * name. AddCompanions builds one index per source folder, gives each companion a destination
 * derived from its photo's, and drops the ones already planned or clashing with a destination.
 */
#include "platform/shell/CompanionFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <set>
#include <string_view>
#include <sys/stat.h>

#include "platform/runtime/FileOperationError.h"
#include "platform/runtime/PathNames.h"

namespace {

// Matched against the text from the last dot, letter case ignored: "a.CR2" counts and "a.cr2.bak"
// does not.
constexpr std::array<std::string_view, 21> kCompanionExtensions = {
    // RAW formats of the cameras in use
    ".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2", ".raf", ".orf", ".rw2", ".pef", ".dng",
    ".srw", ".x3f", ".3fr", ".iiq", ".rwl", ".raw",
    // the editors' sidecar, the camera's thumbnail
    ".xmp", ".thm"};

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Where the extension starts; npos when the name has none (a leading dot starts no extension).
std::size_t ExtensionStart(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // ".xmp" alone has no extension and is never a companion.
    return dot == std::string::npos || dot == 0 ? std::string::npos : dot;
}

bool IsCompanionExtension(std::string_view extension)
{
    return std::any_of(kCompanionExtensions.begin(), kCompanionExtensions.end(),
                       [extension](std::string_view known) { return EqualIgnoringCase(known, extension); });
}

std::string StemOf(const std::string& name)
{
    const std::size_t dot = ExtensionStart(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsPlainFile(const std::string& folder, const dirent& entry)
{
    // d_type spares a stat per entry; lstat runs only where the filesystem reports DT_UNKNOWN, and
    // a symlink never counts as plain either way.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat status {};
    return lstat(JoinedPath(folder, entry.d_name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string CompanionNameFor(const CompanionFile& companion, const std::string& photoName)
{
    // For IMG_1.jpg renamed to B.jpg, its companion IMG_1.cr2 becomes B.cr2, and IMG_1.jpg.xmp,
    // named after the full name, becomes B.jpg.xmp.
    return (companion.afterFullName ? photoName : StemOf(photoName)) + companion.suffix;
}

CompanionIndex::CompanionIndex(const std::string& folder) : folder_(folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        // A folder that is gone, or is not a folder, has no companions, and the index stays empty.
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        ThrowSystemError(errno, "the folder " + folder + " cannot be read to find the files that go with its photos");
    }
    // readdir reports a failure only through errno, so errno is cleared before each call to tell
    // the end of the directory from an error.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        const std::size_t dot = ExtensionStart(name);
        // Only names that could be companions are looked at any closer.
        if (dot != std::string::npos && IsCompanionExtension(std::string_view(name).substr(dot))
            && IsPlainFile(folder, *entry))
            byStem_[name.substr(0, dot)].push_back(name);
        errno = 0;
    }
    if (errno != 0)
        ThrowSystemError(errno, "the folder " + folder + " cannot be read to find the files that go with its photos");
    // Sorting gives the companions a fixed order, whatever order the directory lists them in.
    for (auto& [stem, names] : byStem_)
        std::sort(names.begin(), names.end());
}

std::vector<CompanionFile> CompanionIndex::Of(const std::string& photoName) const
{
    std::vector<CompanionFile> companions;
    const std::string stem = StemOf(photoName);
    if (const auto found = byStem_.find(stem); found != byStem_.end())
        for (const std::string& name : found->second)
            if (name != photoName)
                companions.push_back({name, name.substr(stem.size()), false});
    // Only a photo with an extension has full-name sidecars. For IMG_1.jpg, the group under
    // "IMG_1.jpg" holds IMG_1.jpg.xmp, taken because its suffix is .xmp, while IMG_1.jpg.cr2 is
    // not taken.
    if (stem != photoName)
        if (const auto found = byStem_.find(photoName); found != byStem_.end())
            for (const std::string& name : found->second)
                if (EqualIgnoringCase(std::string_view(name).substr(photoName.size()), ".xmp"))
                    companions.push_back({name, name.substr(photoName.size()), true});
    return companions;
}

void AddCompanions(std::vector<FileOperationOutcome>& outcomes)
{
    // Every folder is read before the plan changes, so that a folder that cannot be read leaves it whole.
    std::map<std::string, CompanionIndex> folders;
    // Sources count as taken from the start, so a companion that is itself a photo of the
    // operation is not added twice.
    std::set<std::string> taken;  // every source of the operation
    for (const FileOperationOutcome& outcome : outcomes) {
        const std::string folder = ParentDirectoryOf(outcome.source);
        if (!folders.count(folder))
            folders.emplace(folder, CompanionIndex(folder));
        taken.insert(outcome.source);
    }
    std::vector<FileOperationOutcome> expanded;
    std::vector<FileOperationOutcome> added;
    for (FileOperationOutcome& photo : outcomes) {
        const std::string folder = ParentDirectoryOf(photo.source);
        added.clear();
        for (const CompanionFile& companion : folders.at(folder).Of(FileNameOf(photo.source))) {
            FileOperationOutcome next;
            next.source = JoinedPath(folder, companion.name);
            next.companionOf = photo.source;
            // Companions of an entry with no destination get none either; otherwise they follow
            // the photo into its folder under its new stem.
            if (!photo.destination.empty())
                next.destination = JoinedPath(ParentDirectoryOf(photo.destination),
                                              CompanionNameFor(companion, FileNameOf(photo.destination)));
            // A companion is taken as soon as its photo is listed, so IMG_1.jpg and IMG_1.png both
            // in the plan list IMG_1.cr2 only once, under the first.
            if (next.destination == next.source || taken.count(next.source))
                continue;
            added.push_back(std::move(next));
        }
        expanded.push_back(std::move(photo));
        for (FileOperationOutcome& companion : added) {
            taken.insert(companion.source);
            expanded.push_back(std::move(companion));
        }
    }
    // A companion whose name another entry takes would be moved twice.
    std::set<std::string> destinations;
    for (const FileOperationOutcome& outcome : expanded)
        if (!outcome.destination.empty())
            destinations.insert(outcome.destination);
    // Only added companions are dropped; a photo stays even when another entry's destination is
    // its source.
    std::erase_if(expanded, [&](const FileOperationOutcome& outcome) {
        return !outcome.companionOf.empty() && destinations.count(outcome.source);
    });
    outcomes = std::move(expanded);
}
