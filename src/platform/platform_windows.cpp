#include "platform.h"

#include <cstdlib>

// What Windows needs beyond platform_qt.cpp: Tahoma is one of its system fonts, a fixed window
// has a frame of its own, and the C library has no quick_exit.
namespace platform {

QStringList substituteFontFiles()
{
    return {};
}

Qt::WindowFlags fixedFrameFlags()
{
    return Qt::MSWindowsFixedSizeDialogHint;
}

void endProcessNow(int exitCode)
{
    std::_Exit(exitCode);
}

} // namespace platform
