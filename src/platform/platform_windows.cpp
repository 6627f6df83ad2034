#include "platform.h"

#include <QtGlobal>

#include <cstdlib>

// What Windows needs beyond platform_qt.cpp: Tahoma is one of its system fonts, a fixed window
// has a frame of its own, and the C library has no quick_exit.
namespace platform {

void prepareThreadsForStartUp()
{
    // A choice made where the program is run is kept.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
}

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
