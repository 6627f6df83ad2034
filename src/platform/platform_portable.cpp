#include "platform.h"

#include <QStandardPaths>

#include <cstdlib>

// What the portable layer answers beyond platform_qt.cpp, for systems without Tahoma.
namespace platform {

void prepareThreadsForStartUp() { }

QStringList substituteFontFiles()
{
    // Faces that Wine ships to stand in for Tahoma, wherever the system keeps shared data.
    QStringList files;
    for (const char* name : { "wine/fonts/tahoma.ttf", "wine/fonts/tahomabd.ttf" }) {
        const QString found = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QString::fromLatin1(name));
        if (!found.isEmpty())
            files.append(found);
    }
    return files;
}

Qt::WindowFlags fixedFrameFlags()
{
    return {};
}

void endProcessNow(int exitCode)
{
    std::quick_exit(exitCode);
}

} // namespace platform
