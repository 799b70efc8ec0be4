// The few process calls the browser's C library declares but does not have: the sweep's child processes and
// the CPU count of a batch system's share. There are no child processes in the compiled program (its
// sweep and payback refuse to start), so each fails as on a system without it.
#define _GNU_SOURCE
#include <errno.h>
#include <sched.h>
#include <stddef.h>
#include <sys/types.h>

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
    (void)pid;
    (void)size;
    (void)set;
    errno = ENOSYS;
    return -1;
}

int __sched_cpucount(size_t size, const cpu_set_t* set) {
    (void)size;
    (void)set;
    return 1;
}

int prctl(int option, ...) {
    (void)option;
    errno = ENOSYS;
    return -1;
}
