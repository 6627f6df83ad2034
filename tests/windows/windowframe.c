/* Prints the frame around a top-level window's client area as Qt counts it on Windows (here
 * under Wine) in the window's frame geometry: "LEFT TOP RIGHT BOTTOM" in device pixels, for the
 * first window with the title given. It is the window's rectangle without the borders Windows
 * 10 keeps invisible for resizing, which Qt takes to be the system's resize border and its
 * padding at the window's density, to the left, right and bottom; Wine draws no such borders
 * but has the metrics, so the sides come out a pixel inside the client area there.
 *
 *   windowframe TITLE */
#define _WIN32_WINNT 0x0A00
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
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HWND window = FindWindowW(NULL, arguments[1]);
    RECT outer, inner;
    POINT corner = { 0, 0 };
    if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &inner)
        || !ClientToScreen(window, &corner)) {
        fputs("no such window\n", stderr);
        return 1;
    }
    const UINT dpi = GetDpiForWindow(window);
    const int invisible = GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi)
        + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    printf("%ld %ld %ld %ld\n", corner.x - outer.left - invisible, corner.y - outer.top,
        outer.right - (corner.x + inner.right) - invisible,
        outer.bottom - (corner.y + inner.bottom) - invisible);
    return 0;
}
