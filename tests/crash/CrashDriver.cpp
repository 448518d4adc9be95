// Runs one file operation the way the lists do (the same record and flags, names relative to the
// source folder made current), with no window, so that a crash test can kill it at any point:
//
//   picsift-crash-driver move|copy FROM TO   every *.jpg of FROM, in name order, into the folder TO
//   picsift-crash-driver delete FOLDER       every *.jpg of FOLDER to the trash
//   picsift-crash-driver rename FOLDER OLD NEW [OLD NEW...]   one rename after the other
//
// A failure is reported on stderr by the operation itself; the exit status is then 1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <vector>
#include <dirent.h>

#include "platform/ShellFileOperation.h"

namespace {

std::vector<std::string> PhotosIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (fnmatch("*.jpg", entry->d_name, FNM_CASEFOLD) == 0)
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    return list + '\0';
}

bool Run(UINT operation, const std::string& folder, const std::string& names, const std::string& to)
{
    if (SetCurrentDirectoryA(folder.c_str()) == 0) {
        std::perror(folder.c_str());
        return false;
    }
    SHFILEOPSTRUCT op;
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    op.wFunc = operation;
    op.pFrom = names.c_str();
    op.pTo = to.c_str();
    return SHFileOperationA(&op) == 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: picsift-crash-driver move|copy FROM TO | delete FOLDER | rename FOLDER OLD NEW...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() < 2)
        return Usage();
    const std::string& verb = words[0];
    const std::string& folder = words[1];
    if ((verb == "move" || verb == "copy") && words.size() == 3)
        return Run(verb == "move" ? FO_MOVE : FO_COPY, folder, NameList(PhotosIn(folder)), words[2] + '\0') ? 0 : 1;
    if (verb == "delete" && words.size() == 2)
        return Run(FO_DELETE, folder, NameList(PhotosIn(folder)), std::string(1, '\0')) ? 0 : 1;
    if (verb == "rename" && words.size() >= 4 && words.size() % 2 == 0) {
        for (std::size_t i = 2; i < words.size(); i += 2)
            if (!Run(FO_RENAME, folder, NameList({words[i]}), words[i + 1]))
                return 1;
        return 0;
    }
    return Usage();
}
