/*
 * Connects a command-driven Wayland client, then answers its standard input line by line until
 * that ends. A caller connects first, binds what it needs as the globals are announced, and hands
 * over a callback that gets each line already split into words. That callback can use the number
 * and button parsers, which return 1 or 0 and leave the error message to it.
 */
#include "wlclient.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* linux/input-event-codes.h */
enum { btn_left = 0x110, btn_right = 0x111, btn_middle = 0x112 };

static void withdrawn(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

struct wl_display* wlclient_connect(const char* program,
    void (*announced)(void*, struct wl_registry*, uint32_t, const char*, uint32_t), void* data)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "%s: no Wayland compositor to connect to\n", program);
        return NULL;
    }
    /* libwayland keeps a pointer to the listener, not a copy, so it is static to outlive this
       call. */
    static struct wl_registry_listener listener;
    listener.global = announced;
    listener.global_remove = withdrawn;
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, data);
    wl_display_roundtrip(display);
    return display;
}

int wlclient_whole_number(const char* text, long* out)
{
    char* end = NULL;
    /* strtol sets errno only on failure, so an older value must be cleared first. The checks then
       turn away overflow, empty text and trailing characters: "12px" stops at the p. */
    errno = 0;
    *out = strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

int wlclient_real_number(const char* text, double* out)
{
    char* end = NULL;
    errno = 0;
    *out = strtod(text, &end);
    return errno == 0 && end != text && *end == '\0';
}

/* The Linux code of button 1 (left), 2 (middle) or 3 (right); 1 when there is one. */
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

int wlclient_button_command(
    char** words, int count, int* at, uint32_t* code, int* press, int* release)
{
    const char* command = words[*at];
    long button = 0;
    /* The next word is read only if there is one. *at moves only on success, so a caller can still
       try the same word as another command. */
    if ((strcmp(command, "down") != 0 && strcmp(command, "up") != 0
            && strcmp(command, "click") != 0)
        || *at + 1 >= count || !wlclient_whole_number(words[*at + 1], &button)
        || !button_code(button, code))
        return 0;
    *press = strcmp(command, "up") != 0;
    *release = strcmp(command, "down") != 0;
    ++*at;
    return 1;
}

int wlclient_serve(struct wl_display* display, wlclient_commands run, void* context)
{
    printf("ready\n");
    /* Output to a pipe is buffered in full, so without the flush the reader would keep waiting. */
    fflush(stdout);
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        char* words[512];
        int count = 0;
        for (char* word = strtok(line, " \t\n"); word && count < 512; word = strtok(NULL, " \t\n"))
            words[count++] = word;
        const char* failure = run(context, count, words);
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
    return 0;
}
