/* Real pointer input for a wlroots compositor, as xdotool gives it on X: a virtual pointer
 * device (the wlr-virtual-pointer-unstable-v1 protocol) that moves, presses and lets go as it
 * is told on its standard input, one line at a time.
 *
 *   wlpointer WIDTH HEIGHT
 *
 * WIDTH x HEIGHT is the extent the positions are given in; it spans the compositor's whole
 * output layout, so a position in device pixels with the layout's size in device pixels
 * lands on the pixel meant at any output scale. A line holds commands:
 *   move X Y     the pointer to X, Y
 *   down B       press button B (1 left, 2 middle, 3 right)
 *   up B         let go of it
 *   click B      down and up
 *   wait MS      a pause, e.g. between the clicks of a double-click
 * and is answered with "ok" once the compositor has handled all of it, or "error: ...".
 *
 * The device lives as long as this process: a client binds its wl_pointer when the seat
 * gains one, and input sent the moment a device appears would reach nobody.
 *
 * The protocol's two interfaces are declared here by hand: the client needs nothing from them
 * but their requests' opcodes and signatures. */
#include "wlclient.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static const struct wl_interface zwlr_virtual_pointer_v1_interface;

static const struct wl_interface* create_types[]
    = { &wl_seat_interface, &zwlr_virtual_pointer_v1_interface };

static const struct wl_message manager_requests[] = {
    { "create_virtual_pointer", "?on", create_types },
    { "destroy", "", NULL },
};

static const struct wl_interface zwlr_virtual_pointer_manager_v1_interface
    = { "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL };

static const struct wl_interface* no_types[] = { NULL, NULL, NULL, NULL, NULL };

static const struct wl_message pointer_requests[] = {
    { "motion", "uff", no_types },
    { "motion_absolute", "uuuuu", no_types },
    { "button", "uuu", no_types },
    { "axis", "uuf", no_types },
    { "frame", "", no_types },
    { "axis_source", "u", no_types },
    { "axis_stop", "uu", no_types },
    { "axis_discrete", "uufi", no_types },
    { "destroy", "", no_types },
};

static const struct wl_interface zwlr_virtual_pointer_v1_interface
    = { "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL };

enum {
    manager_create_virtual_pointer = 0,
    manager_destroy = 1,
    pointer_motion_absolute = 1,
    pointer_button = 2,
    pointer_frame = 4,
    pointer_destroy = 8,
};

struct globals {
    struct wl_seat* seat;
    struct wl_proxy* manager;
};

static void announced(void* data, struct wl_registry* registry, uint32_t name,
    const char* interface, uint32_t version)
{
    struct globals* globals = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager
            = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

/* Event times in milliseconds, from the clock the compositor stamps its own input with. */
static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static void button(struct wl_proxy* pointer, uint32_t code, uint32_t pressed)
{
    wl_proxy_marshal_flags(pointer, pointer_button, NULL, 1, 0, now_ms(), code, pressed);
    wl_proxy_marshal_flags(pointer, pointer_frame, NULL, 1, 0);
}

struct device {
    struct wl_display* display;
    struct wl_proxy* pointer;
    long width, height;
};

/* Carries out one line's commands; returns what was wrong with them, or NULL. */
static const char* run(void* context, int count, char** words)
{
    const struct device* device = context;
    struct wl_display* display = device->display;
    struct wl_proxy* pointer = device->pointer;
    const long width = device->width, height = device->height;
    for (int i = 0; i < count; ++i) {
        const char* command = words[i];
        long a = 0, b = 0;
        uint32_t code = 0;
        int press = 0, release = 0;
        if (strcmp(command, "move") == 0 && i + 2 < count && wlclient_whole_number(words[i + 1], &a)
            && wlclient_whole_number(words[i + 2], &b)) {
            i += 2;
            a = a < 0 ? 0 : a > width ? width : a;
            b = b < 0 ? 0 : b > height ? height : b;
            wl_proxy_marshal_flags(pointer, pointer_motion_absolute, NULL, 1, 0, now_ms(),
                (uint32_t)a, (uint32_t)b, (uint32_t)width, (uint32_t)height);
            wl_proxy_marshal_flags(pointer, pointer_frame, NULL, 1, 0);
        } else if (wlclient_button_command(words, count, &i, &code, &press, &release)) {
            if (press)
                button(pointer, code, 1);
            if (release)
                button(pointer, code, 0);
        } else if (strcmp(command, "wait") == 0 && i + 1 < count
            && wlclient_whole_number(words[i + 1], &a) && a >= 0) {
            ++i;
            /* What was sent so far reaches the compositor before the pause. */
            wl_display_flush(display);
            const struct timespec pause = { a / 1000, (a % 1000) * 1000000 };
            nanosleep(&pause, NULL);
        } else {
            return "unknown command or missing argument";
        }
    }
    return NULL;
}

static int usage(void)
{
    fprintf(stderr,
        "usage: wlpointer WIDTH HEIGHT, then lines of: move X Y | down B | up B | click B | wait "
        "MS\n");
    return 2;
}

int main(int argc, char** argv)
{
    long width = 0, height = 0;
    if (argc != 3 || !wlclient_whole_number(argv[1], &width)
        || !wlclient_whole_number(argv[2], &height) || width <= 0 || height <= 0)
        return usage();

    struct globals globals = { NULL, NULL };
    struct wl_display* display = wlclient_connect("wlpointer", announced, &globals);
    if (!display)
        return 1;
    if (!globals.manager) {
        fprintf(stderr, "wlpointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    struct wl_proxy* pointer
        = wl_proxy_marshal_flags(globals.manager, manager_create_virtual_pointer,
            &zwlr_virtual_pointer_v1_interface, 1, 0, globals.seat, NULL);

    wl_display_roundtrip(display);
    struct device device = { display, pointer, width, height };
    const int status = wlclient_serve(display, run, &device);

    wl_proxy_marshal_flags(pointer, pointer_destroy, NULL, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_proxy_marshal_flags(globals.manager, manager_destroy, NULL, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
