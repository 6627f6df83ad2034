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
 * programs it trusts bind the protocol (see kwindesktop.cpp). */
#include "fake-input-client-protocol.h"
#include "wlclient.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

enum { released = 0, pressed = 1 };

static struct org_kde_kwin_fake_input* fake_input;

static void announced(void* data, struct wl_registry* registry, uint32_t name,
    const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

/* Carries out one line's commands; returns what was wrong with them, or NULL. */
static const char* run(void* context, int count, char** words)
{
    struct wl_display* display = context;
    for (int i = 0; i < count; ++i) {
        const char* command = words[i];
        long a = 0;
        double x = 0, y = 0;
        uint32_t code = 0;
        int press = 0, release = 0;
        if (strcmp(command, "move") == 0 && i + 2 < count && wlclient_real_number(words[i + 1], &x)
            && wlclient_real_number(words[i + 2], &y)) {
            i += 2;
            org_kde_kwin_fake_input_pointer_motion_absolute(
                fake_input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (wlclient_button_command(words, count, &i, &code, &press, &release)) {
            if (press)
                org_kde_kwin_fake_input_button(fake_input, code, pressed);
            if (release)
                org_kde_kwin_fake_input_button(fake_input, code, released);
        } else if (strcmp(command, "key") == 0 && i + 1 < count
            && wlclient_whole_number(words[i + 1], &a) && a > 0) {
            ++i;
            org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)a, pressed);
            org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)a, released);
        } else if (strcmp(command, "wait") == 0 && i + 1 < count
            && wlclient_whole_number(words[i + 1], &a) && a >= 0) {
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
    struct wl_display* display = wlclient_connect("kwininput", announced, NULL);
    if (!display)
        return 1;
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
    const int status = wlclient_serve(display, run, display);
    org_kde_kwin_fake_input_destroy(fake_input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
