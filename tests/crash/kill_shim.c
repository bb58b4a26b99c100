// SPDX-License-Identifier: GPL-3.0-or-later
/* Loaded with LD_PRELOAD into a command under test: counts the calls that
 * make a run's files durable or visible (write, pwrite, fsync, fdatasync,
 * syncfs, rename, renameat, renameat2, unlink, unlinkat) and kills the process
 * with SIGKILL just before the call numbered TESSARET_CRASH_AT (1-based), as a
 * power cut or kill -9 would stop it there. Without TESSARET_CRASH_AT it only
 * counts; TESSARET_CRASH_COUNT names a file that gets the count at exit.
 * Writes to the standard streams are not counted: they change no file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static long crashAt = -1;
static long calls = 0;
static int ready = 0;

static void Setup(void) {
    if (ready) {
        return;
    }
    ready = 1;
    const char* at = getenv("TESSARET_CRASH_AT");
    if (at != NULL) {
        crashAt = strtol(at, NULL, 10);
    }
}

static void Count(void) {
    Setup();
    ++calls;
    if (crashAt > 0 && calls == crashAt) {
        kill(getpid(), SIGKILL);
    }
}

__attribute__((destructor)) static void WriteCount(void) {
    const char* path = getenv("TESSARET_CRASH_COUNT");
    if (path == NULL) {
        return;
    }
    char text[32];
    const int n = snprintf(text, sizeof text, "%ld\n", calls);
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        syscall(SYS_write, fd, text, (size_t)n);
        syscall(SYS_close, fd);
    }
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buffer, size_t count) {
    if (fd > 2) {
        Count();
    }
    return REAL(write)(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (fd > 2) {
        Count();
    }
    return REAL(pwrite)(fd, buffer, count, offset);
}

int fsync(int fd) {
    Count();
    return REAL(fsync)(fd);
}

int fdatasync(int fd) {
    Count();
    return REAL(fdatasync)(fd);
}

int syncfs(int fd) {
    Count();
    return REAL(syncfs)(fd);
}

int rename(const char* from, const char* to) {
    Count();
    return REAL(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    Count();
    return REAL(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    Count();
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    Count();
    return REAL(unlink)(path);
}

int unlinkat(int dir, const char* path, int flags) {
    Count();
    return REAL(unlinkat)(dir, path, flags);
}
