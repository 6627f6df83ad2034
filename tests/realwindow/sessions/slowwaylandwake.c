/* Loaded into the program (LD_PRELOAD) to make Qt's Wayland event threads slow to wake, as
 * they are on a loaded machine: each time one of them is woken from a wait on a condition
 * variable, it sleeps a little before it goes on. The program's own threads, and every other
 * process, are left as they are.
 *
 * A thread woken late widens the gap in which Qt's Wayland plugin, as it closes its
 * connection, can be left waiting for itself (tapplication.cpp tells how); the program must
 * end all the same. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <string.h>
#include <time.h>

typedef int (*CondWait)(pthread_cond_t*, pthread_mutex_t*);

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    static CondWait next;
    if (!next) {
        void* found = dlvsym(RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2");
        memcpy(&next, &found, sizeof next); /* ISO C has no cast from object to function */
    }
    const int result = next(condition, mutex);
    char name[16] = "";
    pthread_getname_np(pthread_self(), name, sizeof name);
    /* Qt names both of them "WaylandEventThread", which the kernel cuts to 15 characters. */
    if (strcmp(name, "WaylandEventThr") == 0) {
        /* Without the mutex, as a thread that is not yet running holds nothing. */
        pthread_mutex_unlock(mutex);
        const struct timespec pause = { 0, 200 * 1000 * 1000 };
        nanosleep(&pause, NULL);
        pthread_mutex_lock(mutex);
    }
    return result;
}
