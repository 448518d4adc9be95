/*
 * Lists a directory with opendir and readdir: FindFirst keeps the open folder and the pattern on
 * the heap, FindNext filters names with fnmatch, and FindClose or the record's destructor frees
 * both.
 */
#include "platform/runtime/FindFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>

#include "platform/runtime/PathNames.h"

struct DirectorySearch {
    DIR* dir = nullptr;
    std::string pattern;
};

TSearchRec::~TSearchRec()
{
    FindClose(*this);
}

// No stat per entry: a folder of 100,000 photos lists at the cost of reading the directory.
int FindFirst(const std::string& Path, int, TSearchRec& F)
{
    // A record reused for a new search first releases its previous directory.
    FindClose(F);
    DIR* dir = opendir(ParentDirectoryOf(Path).c_str());
    // 0 means a match was found, so a failure with errno 0 reports ENOENT instead.
    if (!dir)
        return errno ? errno : ENOENT;
    F.FindHandle = new DirectorySearch{dir, FileNameOf(Path)};
    return FindNext(F);
}

int FindNext(TSearchRec& F)
{
    if (!F.FindHandle)
        return ENOENT;
    while (dirent* entry = readdir(F.FindHandle->dir)) {
        if (fnmatch(F.FindHandle->pattern.c_str(), entry->d_name, FNM_CASEFOLD) == 0) {
            F.Name = entry->d_name;
            return 0;
        }
    }
    return ENOENT;
}

void FindClose(TSearchRec& F)
{
    if (!F.FindHandle)
        return;
    closedir(F.FindHandle->dir);
    delete F.FindHandle;
    F.FindHandle = nullptr;
}
