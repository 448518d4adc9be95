#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/shell/FileOperationOutcome.h"

// Files that belong with a photo in its folder: the camera's RAW of the same shot, the sidecars that
// editors write beside it and the camera's .thm thumbnail. A companion's name is the photo's name
// without its extension followed by one of those extensions (IMG_1.CR3, IMG_1.xmp), or the photo's
// full name followed by .xmp (IMG_1.JPG.xmp); the extension's letter case does not matter, the rest
// of the name must match exactly. Only plain files count: a link or a folder so named stays out.
struct CompanionFile {
    std::string name;           // as found in the folder
    std::string suffix;         // what follows the part of the photo's name it repeats
    bool afterFullName = false; // repeats the photo's full name, not only its name without extension
};

// The name a companion takes when its photo is named photoName: the suffix stays as it is.
std::string CompanionNameFor(const CompanionFile& companion, const std::string& photoName);

// The companions among the entries of one folder, read once.
class CompanionIndex {
public:
    // Reads folder. A folder that is gone has no companions (the photo's own step then fails and says
    // why); one that cannot be read throws FileOperationError rather than leave them behind unnoticed.
    explicit CompanionIndex(const std::string& folder);

    // The companions of the photo named photoName in that folder, in name order; never the photo.
    std::vector<CompanionFile> Of(const std::string& photoName) const;

private:
    std::string folder_;
    std::map<std::string, std::vector<std::string>> byStem_;  // name without extension -> names
};

// Adds, after each photo of a planned operation, its companions from the photo's folder, each with
// the destination that matches the photo's (the same folder, and for a rename the photo's new name
// with the companion's own suffix). Each folder is read once. A companion that another entry of the
// operation names, or whose name another entry takes, stays out of it: it is not moved twice, and a
// file that takes its name sends it to the trash as any file it replaces. A companion whose rename
// would not change its name stays out too.
void AddCompanions(std::vector<FileOperationOutcome>& outcomes);
