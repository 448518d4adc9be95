/*
 * Makes the list's folder the process's current directory. It throws when no folder is chosen or
 * the folder cannot be entered.
 */
#include "filelist/WorkingDirectory.h"

#include <cerrno>
#include <cstring>

#include "platform/runtime/Exceptions.h"
#include "platform/shell/ShellFileOperation.h"

void MakeWorkingDirectory(const std::string& directory)
{
    if (directory.empty())
        throw Exception("No folder is chosen for this list yet.");
    if (SetCurrentDirectoryA(directory.c_str()) == 0)
        throw EFOpenError("Cannot open the folder \"" + directory + "\": " + std::strerror(errno));
}
