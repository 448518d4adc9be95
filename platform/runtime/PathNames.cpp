/*
 * ParentDirectoryOf and FileNameOf work on the path with trailing slashes removed, so "a/b/" gives
 * "a" and "b" as "a/b" does; ExtractFileDir and JoinedPath take the text as given.
 */
#include "platform/runtime/PathNames.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

#include "platform/runtime/FileOperationError.h"

namespace {
std::string WithoutTrailingSlashes(const std::string& path)
{
    auto end = path.find_last_not_of('/');
    // A path of only slashes, like "///", keeps its first one and becomes "/"; an empty path stays
    // empty.
    return end == std::string::npos ? path.substr(0, 1) : path.substr(0, end + 1);
}
}

std::string ParentDirectoryOf(const std::string& path)
{
    const std::string trimmed = WithoutTrailingSlashes(path);
    const auto slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // Doubled slashes before the last component are skipped too: "a//b" gives "a". When only
    // slashes come before it, as in "/b", the parent is the root.
    const auto end = trimmed.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : trimmed.substr(0, end + 1);
}

std::string ExtractFileDir(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const std::string trimmed = WithoutTrailingSlashes(path);
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string JoinedPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string AbsolutePathOf(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        ThrowSystemError(errno, "cannot read the current folder");
    return JoinedPath(buffer, path);
}

std::string TruncatedName(const std::string& name, std::size_t maxBytes)
{
    if (name.size() <= maxBytes)
        return name;
    std::size_t end = maxBytes;
    // With maxBytes 4 and a two-byte character at bytes 3 and 4, end moves from 4 to 3, so the cut
    // falls before that character's lead byte.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;  // do not split a multi-byte character
    return name.substr(0, end);
}
