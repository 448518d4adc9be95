#pragma once
#include <string>
#include <vector>

#include "platform/shell/FileOperationOutcome.h"

// The shell's file-operation request, with its codes and flags. Delete goes to the freedesktop.org
// trash; nothing the operation replaces or deletes is ever erased.
//
// Each named file takes its companions along (see CompanionFiles.h): the RAW of the same shot, its
// .xmp sidecars and its .thm, found in the named file's folder. A move, copy or delete applies to
// each of them right after its photo; a rename gives each the photo's new name with its own
// extension, in the photo's new folder. They obey the same rules as the photo (a file they replace
// goes to the trash, the first failure stops the operation and is reported naming the file) and have
// outcomes of their own. A folder without companions sees exactly the named files change.
using UINT = unsigned int;
using FILEOP_FLAGS = unsigned short;

constexpr UINT FO_MOVE = 1;
constexpr UINT FO_COPY = 2;
constexpr UINT FO_DELETE = 3;
constexpr UINT FO_RENAME = 4;

constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
constexpr FILEOP_FLAGS FOF_WANTMAPPINGHANDLE = 0x0020;
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCT {
    void* hwnd = nullptr;
    UINT wFunc = 0;
    const char* pFrom = nullptr;  // double-NUL list of names, resolved against the current directory
    const char* pTo = nullptr;    // destination directory, or the new name for FO_RENAME
    FILEOP_FLAGS fFlags = 0;
    bool fAnyOperationsAborted = false;
    void* hNameMappings = nullptr;
    const char* lpszProgressTitle = nullptr;
};

// Runs the operation on every name of pFrom in order; stops at the first failure.
// Returns 0 when every name succeeded, otherwise the errno of the failure (never 0).
[[nodiscard]] int SHFileOperationA(SHFILEOPSTRUCT* op);

const std::vector<FileOperationOutcome>& LastFileOperationOutcomes();

// Makes path the process's current directory; nonzero on success, 0 on failure.
[[nodiscard]] int SetCurrentDirectoryA(const char* path);
