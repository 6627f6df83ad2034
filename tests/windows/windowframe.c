/* Prints the frame Windows (here Wine) counts around a top-level window's client area, as the
 * program itself sees it through its window's size and place: "LEFT TOP RIGHT BOTTOM" in
 * device pixels, for the first window with the title given.
 *
 *   windowframe TITLE */
#include <stdio.h>
#include <windows.h>

int main(void)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2) {
        fputs("usage: windowframe TITLE\n", stderr);
        return 2;
    }
    /* In device pixels, as the program counts them: no scaling for a program unaware of it. */
    SetProcessDPIAware();
    HWND window = FindWindowW(NULL, arguments[1]);
    RECT outer, inner;
    POINT corner = { 0, 0 };
    if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &inner)
        || !ClientToScreen(window, &corner)) {
        fputs("no such window\n", stderr);
        return 1;
    }
    printf("%ld %ld %ld %ld\n", corner.x - outer.left, corner.y - outer.top,
        outer.right - (corner.x + inner.right), outer.bottom - (corner.y + inner.bottom));
    return 0;
}
