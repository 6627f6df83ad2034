/* Prints the frame that shows around a top-level window's client area, as Windows (here Wine)
 * tells a program of it: "LEFT TOP RIGHT BOTTOM" in device pixels, for the first window with
 * the title given. It is the window's rectangle without the borders Windows 10 keeps invisible
 * for resizing (DWM's extended frame bounds); Qt counts the same in a window's frame geometry.
 *
 *   windowframe TITLE */
#define _WIN32_WINNT 0x0A00
#include <stdio.h>
#include <windows.h>
/* After windows.h, whose types it uses. */
#include <dwmapi.h>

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
    RECT shown;
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &shown, sizeof shown))) {
        /* Wine keeps no such bounds: the resize borders of Windows 10 are taken off by their
         * system metrics, as Qt does then, though Wine draws none. */
        const UINT dpi = GetDpiForWindow(window);
        const int gap = GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi)
            + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
        shown = outer;
        shown.left += gap;
        shown.right -= gap;
        shown.bottom -= gap;
    }
    printf("%ld %ld %ld %ld\n", corner.x - shown.left, corner.y - shown.top,
        shown.right - (corner.x + inner.right), shown.bottom - (corner.y + inner.bottom));
    return 0;
}
