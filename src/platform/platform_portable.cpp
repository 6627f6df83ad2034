#include "platform.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <system_error>

namespace platform {

void tuneHeapForStartUp() { }

void handBackPages(const char*, const char*) { }

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    // Looked at before it is opened, so that a pipe or device is never opened, and so never
    // blocks the program.
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir()) {
            return { FileRead::Outcome::Failed, {},
                QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message()) };
        }
        if (!info.isFile())
            return { FileRead::Outcome::NotARegularFile, {}, {} };
        if (info.size() > maxBytes)
            return { FileRead::Outcome::TooLarge, {}, {} };
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { FileRead::Outcome::Failed, {}, file.errorString() };
    // The open file's size, should it have changed since it was looked at.
    const qint64 size = file.size();
    if (size > maxBytes)
        return { FileRead::Outcome::TooLarge, {}, {} };
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError)
        return { FileRead::Outcome::Failed, {}, file.errorString() };
    return { FileRead::Outcome::Read, bytes, {} };
}

void loadFontConfiguration() { }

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

bool compositorDrawsWindowFrames()
{
    return true;
}

} // namespace platform
