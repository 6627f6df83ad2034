#ifndef BREVANTA_TESTS_SYSTEMWORDS_H
#define BREVANTA_TESTS_SYSTEMWORDS_H

#include <QDir>
#include <QString>

#ifdef Q_OS_WIN
#include <winerror.h>
#endif

// Where an error names a file, it names it as the system writes paths: with backslashes on
// Windows.
inline QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// What the system says of a file that is not there, as QFile hands it on: POSIX systems in
// strerror's words, Windows in FormatMessage's (and Wine in words of its own).
inline QString noSuchFileInTheSystemsWords()
{
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_FILE_NOT_FOUND);
#else
    return QStringLiteral("No such file or directory");
#endif
}

#endif // BREVANTA_TESTS_SYSTEMWORDS_H
