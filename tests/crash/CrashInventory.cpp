/*
 * Walks folder trees and records every regular file by the SHA-256 of its content. Each file is
 * sorted into one of four groups: files a user would find, hidden files, trashed files with a bad
 * record, and records with no file. TakeInventory does the walk using the trash-layout helpers.
 * FilesOutsideTrashes and Lost reduce or compare inventories taken before and after a run.
 * TrashFolders finds trash folders, and TrashListTrouble has the external trash tools list them
 * through RunChild.
 */
#include "tests/crash/CrashInventory.h"

#include <QCryptographicHash>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/crash/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Loads the whole file into memory and hex-encodes its SHA-256, so files with identical bytes
// share one key in found.
std::string Checksum(const fs::path& path)
{
    const std::string content = ReadWhole(path);
    return QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256).toHex().toStdString();
}

// Iterating a relative path yields its components; for Photos/.cache/a.jpg the second component
// starts with a dot, so the file is hidden.
bool HasHiddenPart(const fs::path& relative)
{
    for (const fs::path& part : relative)
        if (part.string().front() == '.')
            return true;
    return false;
}

// TRASH/files/NAME where TRASH is a home trash (.../Trash), .Trash-UID or .Trash/UID.
bool IsTrashFolder(const fs::path& folder)
{
    // Examples: data/Trash matches by its name, card/.Trash-1000 by its prefix, and
    // card/.Trash/1000 by its parent's name.
    const std::string name = folder.filename();
    return name == "Trash" || name.rfind(".Trash-", 0) == 0 || folder.parent_path().filename() == ".Trash";
}

bool IsInTrash(const fs::path& file)
{
    // Only a direct child of files/ matches; TRASH/files/dir/a.jpg has dir as its parent and is
    // not treated as trashed.
    return file.parent_path().filename() == "files" && IsTrashFolder(file.parent_path().parent_path());
}

bool IsTrashRecord(const fs::path& file)
{
    return file.parent_path().filename() == "info" && IsTrashFolder(file.parent_path().parent_path());
}

// The group header, a Path= and a DeletionDate=, as trash tools need them.
bool IsValidRecord(const std::string& text)
{
    // Checks only that the header starts the text, that both keys begin a line and that the text
    // ends in a newline; the values are not parsed.
    return text.rfind("[Trash Info]\n", 0) == 0 && text.find("\nPath=") != std::string::npos
           && text.find("\nDeletionDate=") != std::string::npos && text.back() == '\n';
}

}  // namespace

Inventory TakeInventory(const std::vector<std::string>& roots)
{
    Inventory inventory;
    for (const std::string& root : roots) {
        std::error_code error;
        // Iterator errors go into error instead of being thrown, so a missing root simply
        // contributes nothing.
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
             it.increment(error)) {
            const fs::path path = it->path();
            // symlink_status does not follow links, so symlinks are skipped along with directories
            // and special files.
            if (it->symlink_status().type() != fs::file_type::regular || path.filename() == "lost+found")
                continue;
            if (IsTrashRecord(path)) {
                // A record is checked from its file; one without a file (even one cut short) is only
                // counted: it must be harmless to the trash tools.
                const std::string name = path.stem();  // NAME of NAME.trashinfo
                if (path.extension() != ".trashinfo")
                    inventory.troubles.push_back("not a trash record: " + path.string());
                else if (!fs::exists(path.parent_path().parent_path() / "files" / name))
                    inventory.danglingRecords.push_back(path);
                continue;
            }
            // The visible-name rule looks only below root, so a root that itself lies inside a dot
            // folder still counts.
            bool counts = !HasHiddenPart(path.lexically_relative(root));
            if (IsInTrash(path)) {
                const fs::path record = path.parent_path().parent_path() / "info" / (path.filename().string() + ".trashinfo");
                // Inside a trash the visible-name rule is replaced: only a readable, well-formed
                // record in info/ decides whether the file counts.
                counts = fs::exists(record) && IsValidRecord(ReadWhole(record));
                if (!counts)
                    inventory.troubles.push_back("in a trash without a valid record: " + path.string());
            }
            if (counts)
                inventory.found[Checksum(path)].push_back(path);
            else
                inventory.hidden.push_back(path);
        }
    }
    return inventory;
}

std::map<std::string, std::string> FilesOutsideTrashes(const Inventory& inventory)
{
    std::map<std::string, std::string> files;
    // Turns found around into a map keyed by path, leaving out copies in a trash's files/.
    for (const auto& [checksum, paths] : inventory.found)
        for (const std::string& path : paths)
            if (!IsInTrash(path))
                files[path] = checksum;
    return files;
}

std::vector<std::string> Lost(const Inventory& before, const Inventory& after)
{
    std::vector<std::string> lost;
    // Only content matters: a photo that was moved, or trashed with a valid record, is not lost.
    // For each lost checksum the first recorded path is reported.
    for (const auto& [checksum, where] : before.found)
        if (!after.found.count(checksum))
            lost.push_back(where.front());
    return lost;
}

std::vector<std::string> TrashFolders(const std::vector<std::string>& roots)
{
    std::vector<std::string> folders;
    for (const std::string& root : roots) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
             it.increment(error))
            if (it->is_directory() && IsTrashFolder(it->path()) && fs::exists(it->path() / "info"))
                folders.push_back(it->path());
    }
    return folders;
}

std::string TrashListTrouble(const std::string& trash, const std::string& dataHome)
{
    // Setting XDG_DATA_HOME makes the tools take dataHome/Trash as the home trash.
    const ChildResult listed =
        RunChild({"/usr/bin/trash-list", "--trash-dir", trash}, {"XDG_DATA_HOME=" + dataHome});
    // A Python traceback on stderr counts as a failure even when the exit status is 0.
    if (listed.exitCode != 0 || listed.errors.find("Traceback") != std::string::npos)
        return "trash-list --trash-dir " + trash + " failed: " + listed.errors;
    // GIO reads the home trash only (it leaves volumes under /tmp alone), through its daemon.
    if (trash != dataHome + "/Trash")
        return {};
    // dbus-run-session gives gio a session bus of its own for this one listing.
    const ChildResult gio = RunChild({"/usr/bin/dbus-run-session", "--", "/usr/bin/gio", "trash", "--list"},
                                     {"XDG_DATA_HOME=" + dataHome});
    if (gio.exitCode != 0)
        return "gio trash --list failed: " + gio.errors;
    return {};
}
