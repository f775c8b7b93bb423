/* Files of a documents folder that cannot be read, for the program tests (the
 * tests run as root, which reads any file whatever its mode). Loaded with
 * LD_PRELOAD: opening for reading a regular file below the folder
 * ZEMBLE_FAIL_READS_BELOW whose permission bits are all clear (mode 000) fails
 * as it does for a user without rights, with EACCES, or with the error
 * ZEMBLE_FAIL_READS_ERROR names: "EIO", or a cause of the process rather than
 * of the file, "EMFILE" (as under a low open-file limit), "ENFILE", "ENOMEM"
 * or "EINTR". And the first ZEMBLE_FAIL_READS_TIMES (1 when not set) opens
 * for reading of the one file ZEMBLE_FAIL_READS_FILE (any path that names it,
 * whatever its mode) fail the same way. Anything else opens as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int unreadable(const char* path, int flags)
{
    const char* below = getenv("ZEMBLE_FAIL_READS_BELOW");
    if (below == NULL || path == NULL || below[0] == '\0' || (flags & O_ACCMODE) != O_RDONLY)
        return 0;
    size_t length = strlen(below);
    if (strncmp(path, below, length) != 0 || path[length] != '/')
        return 0;
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0;
}

/* Whether this open is one of the first ones of the named file. */
static int namedAndCounted(const char* path, int flags)
{
    static int opened;
    const char* named = getenv("ZEMBLE_FAIL_READS_FILE");
    if (named == NULL || path == NULL || named[0] == '\0' || (flags & O_ACCMODE) != O_RDONLY)
        return 0;
    struct stat wanted, info;
    if (stat(named, &wanted) != 0 || stat(path, &info) != 0 || wanted.st_dev != info.st_dev ||
        wanted.st_ino != info.st_ino)
        return 0;
    const char* times = getenv("ZEMBLE_FAIL_READS_TIMES");
    const int limit = times != NULL ? atoi(times) : 1;
    return __atomic_fetch_add(&opened, 1, __ATOMIC_SEQ_CST) < limit;
}

static int refused(void)
{
    static const struct {
        const char* name;
        int code;
    } errors[] = {{"EIO", EIO}, {"EMFILE", EMFILE}, {"ENFILE", ENFILE}, {"ENOMEM", ENOMEM}, {"EINTR", EINTR}};
    const char* error = getenv("ZEMBLE_FAIL_READS_ERROR");
    errno = EACCES;
    for (size_t i = 0; error != NULL && i < sizeof errors / sizeof errors[0]; ++i)
        if (strcmp(error, errors[i].name) == 0)
            errno = errors[i].code;
    return -1;
}

int open(const char* path, int flags, ...)
{
    static int (*real)(const char*, int, ...);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    if (unreadable(path, flags) || namedAndCounted(path, flags))
        return refused();
    if (real == NULL)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}
