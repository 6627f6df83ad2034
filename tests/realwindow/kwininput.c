/* Real pointer and key input for KWin, as xdotool gives it on X: a fake input device (KWin's
 * org_kde_kwin_fake_input protocol) that moves, presses, lets go and types as it is told on
 * its standard input, one line at a time.
 *
 *   kwininput
 *
 * Positions are in the compositor's logical coordinates (fractions allowed), which is what
 * the protocol takes. A line holds commands:
 *   move X Y     the pointer to X, Y
 *   down B       press button B (1 left, 2 middle, 3 right)
 *   up B         let go of it
 *   click B      down and up
 *   key CODE     press and let go of a key (a Linux key code: 28 is Return)
 *   wait MS      a pause, e.g. between the clicks of a double-click
 * and is answered with "ok" once the compositor has handled all of it, or "error: ...".
 *
 * The device lives as long as this process: a client binds its wl_pointer when the seat
 * gains one, and input sent the moment a device appears would reach nobody. KWin lets only
 * programs it trusts bind the protocol (see kwinsession.cpp). */
#include "fake-input-client-protocol.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

/* linux/input-event-codes.h */
enum { btn_left = 0x110, btn_right = 0x111, btn_middle = 0x112 };
enum { released = 0, pressed = 1 };

static struct org_kde_kwin_fake_input* fake_input;

static void announced(void* data, struct wl_registry* registry, uint32_t name,
    const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void withdrawn(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { announced, withdrawn };

static int whole_number(const char* text, long* out)
{
    char* end = NULL;
    errno = 0;
    *out = strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

static int real_number(const char* text, double* out)
{
    char* end = NULL;
    errno = 0;
    *out = strtod(text, &end);
    return errno == 0 && end != text && *end == '\0';
}

static int button_code(long button, uint32_t* code)
{
    switch (button) {
    case 1:
        *code = btn_left;
        return 1;
    case 2:
        *code = btn_middle;
        return 1;
    case 3:
        *code = btn_right;
        return 1;
    default:
        return 0;
    }
}

/* Carries out one line's commands; returns what was wrong with them, or NULL. */
static const char* run(struct wl_display* display, int count, char** words)
{
    for (int i = 0; i < count; ++i) {
        const char* command = words[i];
        long a = 0;
        double x = 0, y = 0;
        uint32_t code = 0;
        if (strcmp(command, "move") == 0 && i + 2 < count && real_number(words[i + 1], &x)
            && real_number(words[i + 2], &y)) {
            i += 2;
            org_kde_kwin_fake_input_pointer_motion_absolute(
                fake_input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if ((strcmp(command, "down") == 0 || strcmp(command, "up") == 0
                       || strcmp(command, "click") == 0)
            && i + 1 < count && whole_number(words[i + 1], &a) && button_code(a, &code)) {
            ++i;
            if (strcmp(command, "up") != 0)
                org_kde_kwin_fake_input_button(fake_input, code, pressed);
            if (strcmp(command, "down") != 0)
                org_kde_kwin_fake_input_button(fake_input, code, released);
        } else if (strcmp(command, "key") == 0 && i + 1 < count && whole_number(words[i + 1], &a)
            && a > 0) {
            ++i;
            org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)a, pressed);
            org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)a, released);
        } else if (strcmp(command, "wait") == 0 && i + 1 < count && whole_number(words[i + 1], &a)
            && a >= 0) {
            ++i;
            /* What was sent so far reaches the compositor before the pause. */
            if (wl_display_roundtrip(display) < 0)
                return "the compositor closed the connection";
            const struct timespec pause = { a / 1000, (a % 1000) * 1000000 };
            nanosleep(&pause, NULL);
        } else {
            return "unknown command or missing argument";
        }
    }
    return NULL;
}

int main(int argc, char** argv)
{
    (void)argv;
    if (argc != 1) {
        fprintf(stderr,
            "usage: kwininput, then lines of: move X Y | down B | up B | click B | key CODE | "
            "wait MS\n");
        return 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwininput: no Wayland compositor to connect to\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr,
            "kwininput: the compositor offers this program no org_kde_kwin_fake_input (version "
            "4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "Brevanta tests", "real input for tests");
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "kwininput: the compositor closed the connection\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        char* words[512];
        int count = 0;
        for (char* word = strtok(line, " \t\n"); word && count < 512; word = strtok(NULL, " \t\n"))
            words[count++] = word;
        const char* failure = run(display, count, words);
        /* The compositor has handled every request once it answers one sent after them. */
        if (wl_display_roundtrip(display) < 0) {
            printf("error: the compositor closed the connection\n");
            return 1;
        }
        if (failure)
            printf("error: %s\n", failure);
        else
            printf("ok\n");
        fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(fake_input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
