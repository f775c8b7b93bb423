/* A file whose reads hang, as on a disk or a network share that stalls, for
 * the program tests. Loaded with LD_PRELOAD: every read of a descriptor that
 * was opened for reading on the path ZEMBLE_STALL_READS waits
 * ZEMBLE_STALL_READS_MS milliseconds (default a minute) before it is done.
 * Anything else reads as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

/* While sixteen descriptors are recorded, a further one finds no free slot and reads without
   delay. */
#define STALLED_MAX 16

/* -1 marks a free slot. Zero could not, as it is a valid descriptor, hence the written-out initial
   values. */
static volatile int stalled[STALLED_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

/* The path is compared as text, so another spelling of the same file does not match; descriptors
   opened for writing or for both are left out. */
static void remember(const char* path, int flags, int fd)
{
    const char* wanted = getenv("ZEMBLE_STALL_READS");
    if (fd < 0 || wanted == NULL || path == NULL || strcmp(path, wanted) != 0 || (flags & O_ACCMODE) != O_RDONLY)
        return;
    /* The atomic swap claims a slot, so two threads opening at once cannot take the same one. */
    for (int i = 0; i < STALLED_MAX; ++i)
        if (__sync_bool_compare_and_swap(&stalled[i], -1, fd))
            return;
}

static void forget(int fd)
{
    for (int i = 0; i < STALLED_MAX; ++i)
        __sync_bool_compare_and_swap(&stalled[i], fd, -1);
}

static void stall(int fd)
{
    for (int i = 0; i < STALLED_MAX; ++i) {
        if (stalled[i] == fd) {
            const char* ms = getenv("ZEMBLE_STALL_READS_MS");
            const long millis = ms != NULL ? atol(ms) : 60000;
            /* Splits the wait because tv_nsec must stay below one billion: 1500 ms becomes 1 s and
               500000000 ns. */
            struct timespec wait = {millis / 1000, (millis % 1000) * 1000000};
            /* A signal ends nanosleep early and leaves the remaining time in wait, so the loop
               sleeps only the rest. */
            while (nanosleep(&wait, &wait) != 0) {
            }
            return;
        }
    }
}

static int open_with(const char* name, const char* path, int flags, va_list args)
{
    /* RTLD_NEXT looks past this library, so the call reaches the C library's function instead of
       coming back here. */
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = (mode_t)va_arg(args, int);
    const int fd = real(path, flags, mode);
    remember(path, flags, fd);
    return fd;
}

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = open_with("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = open_with("open64", path, flags, args);
    va_end(args);
    return fd;
}

int close(int fd)
{
    static int (*real)(int);
    if (real == NULL)
        real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    /* Forgotten before the real close: afterwards another thread's open may get the same number,
       and its new entry would be erased. */
    forget(fd);
    return real(fd);
}

ssize_t read(int fd, void* buffer, size_t count)
{
    static ssize_t (*real)(int, void*, size_t);
    if (real == NULL)
        real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    /* The wait comes before the real call, so data, result and errno are those of the real read. */
    stall(fd);
    return real(fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
    stall(fd);
    return real(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    static ssize_t (*real)(int, void*, size_t, off64_t);
    if (real == NULL)
        real = (ssize_t(*)(int, void*, size_t, off64_t))dlsym(RTLD_NEXT, "pread64");
    stall(fd);
    return real(fd, buffer, count, offset);
}
