/*
 * Turns the outcome of a size-limited platform read into either the file's bytes or one
 * EFOpenError that joins the path with the reason.
 */
#include "outsidefile.h"

#include "pictureerrors.h"
#include "pictureformat.h"
#include "platform/platform.h"

#include <QDir>

QByteArray readOutsideFile(const QString& path)
{
    platform::FileRead read = platform::readRegularFile(path, maxPictureFileBytes);
    QString reason;
    // Only a successful read returns from the switch; the other outcomes set the reason for the
    // throw below.
    switch (read.outcome) {
    case platform::FileRead::Outcome::Read:
        return std::move(read.bytes);
    case platform::FileRead::Outcome::Failed:
        reason = read.reason;
        break;
    case platform::FileRead::Outcome::NotARegularFile:
        reason = QStringLiteral("It is not a regular file");
        break;
    case platform::FileRead::Outcome::TooLarge:
        // Shifting by 20 turns bytes into MiB: 67108864 becomes 64.
        reason = QStringLiteral("It is larger than %1 MiB").arg(maxPictureFileBytes >> 20);
        break;
    }
    // Named as the system writes paths (backslashes on Windows).
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}
