/* A documents folder whose writes begin to fail while the program runs, for
 * the program tests (the tests run as root, so permissions cannot make a write
 * fail). Loaded with LD_PRELOAD: once the file ZEMBLE_FAIL_WRITES_WHEN exists,
 * making a file, opening one for writing and renaming below the folder
 * ZEMBLE_FAIL_WRITES_BELOW fail with EROFS, as on a file system turned
 * read-only; when the file is gone again, writes work again. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int failing(const char* path)
{
    const char* below = getenv("ZEMBLE_FAIL_WRITES_BELOW");
    const char* when = getenv("ZEMBLE_FAIL_WRITES_WHEN");
    if (below == NULL || when == NULL || path == NULL || below[0] == '\0')
        return 0;
    size_t length = strlen(below);
    if (strncmp(path, below, length) != 0 || (path[length] != '/' && path[length] != '\0'))
        return 0;
    struct stat info;
    return stat(when, &info) == 0;
}

static int refused(void)
{
    errno = EROFS;
    return -1;
}

static int writes(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

int mkostemp(char* name, int flags)
{
    static int (*real)(char*, int);
    if (failing(name))
        return refused();
    if (real == NULL)
        real = (int (*)(char*, int))dlsym(RTLD_NEXT, "mkostemp");
    return real(name, flags);
}

int mkstemp(char* name)
{
    static int (*real)(char*);
    if (failing(name))
        return refused();
    if (real == NULL)
        real = (int (*)(char*))dlsym(RTLD_NEXT, "mkstemp");
    return real(name);
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (failing(from) || failing(to))
        return refused();
    if (real == NULL)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real(from, to);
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
    if (writes(flags) && failing(path))
        return refused();
    if (real == NULL)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}

static FILE* fopenWith(const char* symbol, const char* path, const char* mode)
{
    if (mode != NULL && strpbrk(mode, "wa+") != NULL && failing(path)) {
        errno = EROFS;
        return NULL;
    }
    FILE* (*real)(const char*, const char*) = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, symbol);
    return real(path, mode);
}

FILE* fopen(const char* path, const char* mode)
{
    return fopenWith("fopen", path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    return fopenWith("fopen64", path, mode);
}
