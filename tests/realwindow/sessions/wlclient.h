/* What the Wayland input clients (wlpointer, kwininput) share: connecting and finding the
 * compositor's globals, reading their commands' numbers and buttons, and serving commands a line
 * at a time from standard input. */
#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_WLCLIENT_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_WLCLIENT_H

#include <stdint.h>
#include <wayland-client.h>

/* Connects to the compositor and lists its globals to announced(data, registry, name,
 * interface, version), all of them by the time this returns; NULL (and says so, as `program`)
 * where there is no compositor. */
struct wl_display* wlclient_connect(const char* program,
    void (*announced)(void*, struct wl_registry*, uint32_t, const char*, uint32_t), void* data);

/* A whole or a real number, the whole text of it; 1 when it is one. */
int wlclient_whole_number(const char* text, long* out);
int wlclient_real_number(const char* text, double* out);

/* Whether words[*at] is a button command with its button after it ("down B", "up B" or
 * "click B"); then *code is the button's code, *press and *release what to send, and *at is on
 * the button's word. */
int wlclient_button_command(
    char** words, int count, int* at, uint32_t* code, int* press, int* release);

/* One line's commands carried out; returns what was wrong with them, or NULL. */
typedef const char* (*wlclient_commands)(void* context, int count, char** words);
/* Says "ready", then carries out each line of standard input and answers it with "ok" once the
 * compositor has handled all of it, or "error: ..."; returns the program's status at the end. */
int wlclient_serve(struct wl_display* display, wlclient_commands run, void* context);

#endif /* BREVANTA_TESTS_REALWINDOW_SESSIONS_WLCLIENT_H */
