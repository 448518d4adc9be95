// Preloaded into a program under test: counts the calls that change files and kills the process
// with SIGKILL just before the PICSIFT_KILL_AT-th of them, as a crash or a pulled plug would stop
// it there. Without PICSIFT_KILL_AT it only counts, and writes the number of calls made to the
// file PICSIFT_CALL_COUNT names when the program exits, so that a runner knows the kill points.
// Writes and closes count only on regular files: the event loop's pipes and the terminal change no
// file, and their number varies from run to run.
// It counts a whole run: work that must be neither counted nor killed (the operation that an undo
// then takes back) is done beforehand by a run of its own, without this library (see CrashDriver.cpp).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static atomic_long calls;

static long KillPoint(void)
{
    static long point = -1;
    if (point < 0) {
        const char* text = getenv("PICSIFT_KILL_AT");
        point = text ? atol(text) : 0;
    }
    return point;
}

static void Count(void)
{
    const long n = atomic_fetch_add(&calls, 1) + 1;
    if (KillPoint() > 0 && n >= KillPoint())
        raise(SIGKILL);
}

static int IsRegularFile(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

__attribute__((destructor)) static void WriteCount(void)
{
    const char* path = getenv("PICSIFT_CALL_COUNT");
    if (!path)
        return;
    FILE* out = fopen(path, "w");
    if (!out)
        return;
    fprintf(out, "%ld\n", atomic_load(&calls));
    fclose(out);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int rename(const char* from, const char* to)
{
    Count();
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    Count();
    return NEXT(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    Count();
    return NEXT(renameat2)(fromDir, from, toDir, to, flags);
}

int unlink(const char* path)
{
    Count();
    return NEXT(unlink)(path);
}

int unlinkat(int dir, const char* path, int flags)
{
    Count();
    return NEXT(unlinkat)(dir, path, flags);
}

int link(const char* from, const char* to)
{
    Count();
    return NEXT(link)(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    Count();
    return NEXT(linkat)(fromDir, from, toDir, to, flags);
}

int mkdir(const char* path, mode_t mode)
{
    Count();
    return NEXT(mkdir)(path, mode);
}

ssize_t write(int fd, const void* data, size_t size)
{
    if (IsRegularFile(fd))
        Count();
    return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    Count();
    return NEXT(pwrite)(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    Count();
    return NEXT(pwrite64)(fd, data, size, offset);
}

int fsync(int fd)
{
    Count();
    return NEXT(fsync)(fd);
}

int fdatasync(int fd)
{
    Count();
    return NEXT(fdatasync)(fd);
}

int close(int fd)
{
    if (IsRegularFile(fd))
        Count();
    return NEXT(close)(fd);
}

int fchmod(int fd, mode_t mode)
{
    Count();
    return NEXT(fchmod)(fd, mode);
}

int futimens(int fd, const struct timespec times[2])
{
    Count();
    return NEXT(futimens)(fd, times);
}

int utimensat(int dir, const char* path, const struct timespec times[2], int flags)
{
    Count();
    return NEXT(utimensat)(dir, path, times, flags);
}

ssize_t copy_file_range(int from, loff_t* fromOffset, int to, loff_t* toOffset, size_t size, unsigned int flags)
{
    Count();
    return NEXT(copy_file_range)(from, fromOffset, to, toOffset, size, flags);
}

int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (request == FICLONE)
        Count();
    return NEXT(ioctl)(fd, request, argument);
}

// mkostemp opens inside the C library, out of reach of the open below.
int mkostemp(char* pattern, int flags)
{
    Count();
    return NEXT(mkostemp)(pattern, flags);
}

int mkstemp(char* pattern)
{
    Count();
    return NEXT(mkstemp)(pattern);
}

static mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
}

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (flags & O_CREAT)
        Count();
    return NEXT(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (flags & O_CREAT)
        Count();
    return NEXT(open64)(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (flags & O_CREAT)
        Count();
    return NEXT(openat)(dir, path, flags, mode);
}
