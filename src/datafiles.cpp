#include "datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Something of that name is there, even a dangling link: it is then the user's file, and
// loading it reports what is wrong with it.
bool isThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QStringList shippedDataFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {
        programFolder,
        QDir::cleanPath(programFolder + QStringLiteral("/../share/brevanta")),
    };
}

QString dataFile(const QString& name)
{
    const QString local = QDir::current().absoluteFilePath(name);
    if (isThere(local))
        return local;
    for (const QString& folder : shippedDataFolders()) {
        const QString shipped = QDir(folder).absoluteFilePath(name);
        if (QFileInfo(shipped).isFile())
            return shipped;
    }
    return local;
}
