/* Loaded into the compositor (LD_PRELOAD) to make it slow to read what its clients send, as it
 * is on a loaded machine: while the file named by BREVANTA_SLOW_READS_FLAG exists, each time it
 * wakes to dispatch its clients' requests it first waits a few milliseconds, so that what a
 * client sends within that time reaches it in one go. Everything else is left as it is.
 *
 * The program's requests then come to the compositor together with the frames it commits right
 * after them; it must be left as it would be with the compositor answering each at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

struct wl_event_loop;

typedef int (*Dispatch)(struct wl_event_loop*, int);

int wl_event_loop_dispatch(struct wl_event_loop* loop, int timeout)
{
    static Dispatch next;
    if (!next) {
        void* found = dlsym(RTLD_NEXT, "wl_event_loop_dispatch");
        memcpy(&next, &found, sizeof next); /* ISO C has no cast from object to function */
    }
    const char* flag = getenv("BREVANTA_SLOW_READS_FLAG");
    if (flag && access(flag, F_OK) == 0) {
        const struct timespec pause = { 0, 3 * 1000 * 1000 };
        nanosleep(&pause, NULL);
    }
    return next(loop, timeout);
}
