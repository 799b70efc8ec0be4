// The browser and node have no CPU affinity masks and no parent-death signal; their C library declares these
// calls without defining them. Only the sweep, which the web build refuses before it starts any run, reaches
// them: refusing the call lets its CPU count fall back to the hardware count, as on any system without them.
#define _GNU_SOURCE
#include <errno.h>
#include <sched.h>
#include <sys/prctl.h>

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
    return 0;
}

int prctl(int option, ...) {
    (void)option;
    errno = ENOSYS;
    return -1;
}
