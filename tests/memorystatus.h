#ifndef BREVANTA_TESTS_MEMORYSTATUS_H
#define BREVANTA_TESTS_MEMORYSTATUS_H

#include <QByteArray>
#include <QFile>

// This process's memory as the kernel counts it, from /proc/self/status: what is resident
// now (VmRSS) and the most that ever was (VmHWM). A bound on their growth is a bound on
// resources, not on time.
namespace memorystatus {

// The field's value in KiB, or -1 when the kernel does not report it.
inline qint64 kibibytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

inline qint64 residentMiB()
{
    return kibibytes("VmRSS") / 1024;
}
inline qint64 peakMiB()
{
    return kibibytes("VmHWM") / 1024;
}

} // namespace memorystatus

#endif // BREVANTA_TESTS_MEMORYSTATUS_H
