/* Files of a documents folder that cannot be read, for the program tests (the
 * tests run as root, which reads any file whatever its mode). Loaded with
 * LD_PRELOAD: opening for reading a regular file below the folder
 * ZEMBLE_FAIL_READS_BELOW whose permission bits are all clear (mode 000) fails
 * as it does for a user without rights, with EACCES, or with EIO when
 * ZEMBLE_FAIL_READS_ERROR is "EIO". Anything else opens as usual. */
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

static int refused(void)
{
    const char* error = getenv("ZEMBLE_FAIL_READS_ERROR");
    errno = error != NULL && strcmp(error, "EIO") == 0 ? EIO : EACCES;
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
    if (unreadable(path, flags))
        return refused();
    if (real == NULL)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}
