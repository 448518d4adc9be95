#pragma once
#include <map>
#include <string>
#include <vector>

// What a user can still find of their files after a crash: every regular file under some roots,
// by SHA-256 of its content. A file counts where a user would look for it: under a visible name
// (no part of its path below the root starts with "."), or in a trash's files/ with a valid record
// in info/. Anything else (a temporary, an orphan in a trash) is reported as hidden.
struct Inventory {
    std::map<std::string, std::vector<std::string>> found;  // checksum -> paths where it counts
    std::vector<std::string> hidden;                        // regular files that do not count
    std::vector<std::string> troubles;                      // files in a trash without a valid record
    std::vector<std::string> danglingRecords;               // records whose file is missing
};

Inventory TakeInventory(const std::vector<std::string>& roots);

// Each file outside the trashes that counts, with its checksum: the folders as a user sees them.
std::map<std::string, std::string> FilesOutsideTrashes(const Inventory& inventory);

// The checksums of before that after has nowhere, each with where it was.
std::vector<std::string> Lost(const Inventory& before, const Inventory& after);

// The trash folders (TRASH with files/ or info/) under the roots.
std::vector<std::string> TrashFolders(const std::vector<std::string>& roots);

// Empty when trash-cli, and for the home trash GIO too, list the trash folder without error, else
// what went wrong.
std::string TrashListTrouble(const std::string& trash, const std::string& dataHome);
