#include "platform/shell/AtomicRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsUnsupportedByFileSystem(int code)
{
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP || code == ENOTSUP;
}

namespace {
// For filesystems without RENAME_NOREPLACE (NTFS through ntfs-3g, older network filesystems): link()
// never replaces either, and the old name goes only once the new one exists.
int LinkThenUnlink(const std::string& from, const std::string& to)
{
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (unlink(from.c_str()) != 0) {
        const int code = errno;
        unlink(to.c_str());
        return code;
    }
    return 0;
}

// Filesystems that have neither (exFAT and FAT through FUSE) leave only a plain rename, which would
// replace a file that appears at to after the check: that window, from the lstat to the rename, is
// open to another program writing the same name in the same folder at that moment; this program
// does nothing else meanwhile. On a filesystem that ignores letter case the check finds "A.JPG"
// for "a.jpg" too, so a rename never replaces a file spelled otherwise either.
// fusefat gives a renamed file the current time; the photo's own date is put back.
int RenameIfFree(const std::string& from, const std::string& to)
{
    struct stat before {};
    if (lstat(from.c_str(), &before) != 0)
        return errno;
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    if (rename(from.c_str(), to.c_str()) != 0)
        return errno;
    struct stat after {};
    if (lstat(to.c_str(), &after) == 0 && S_ISREG(after.st_mode)
        && (after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    return 0;
}

// link() failing with these means the filesystem has no hard links, not that this one failed.
bool HasNoHardLinks(int code)
{
    return code == EPERM || IsUnsupportedByFileSystem(code);
}
}

int RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int code = errno;
    if (!IsUnsupportedByFileSystem(code))
        return code;
    const int linked = LinkThenUnlink(from, to);
    return HasNoHardLinks(linked) ? RenameIfFree(from, to) : linked;
}

int ExchangeNames(const std::string& first, const std::string& second)
{
    if (renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno;
}
