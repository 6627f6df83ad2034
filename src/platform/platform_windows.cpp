#include "platform.h"

#include <cstdlib>

// What Windows needs beyond platform_qt.cpp: Tahoma is one of its system fonts, and its C
// library has no quick_exit.
namespace platform {

QStringList substituteFontFiles()
{
    return {};
}

void endProcessNow(int exitCode)
{
    std::_Exit(exitCode);
}

} // namespace platform
