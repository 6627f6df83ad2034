#ifndef BREVANTA_TESTS_MEMORYSTATUS_H
#define BREVANTA_TESTS_MEMORYSTATUS_H

#include <QByteArray>
#include <QFile>

#if defined(__SANITIZE_ADDRESS__)
#define BREVANTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BREVANTA_ADDRESS_SANITIZER 1
#endif
#endif

#if BREVANTA_ADDRESS_SANITIZER
#include <cstddef>
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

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

// What the program holds: its resident size, except under AddressSanitizer, which keeps freed
// blocks in quarantine and so grows the resident size without any leak; there the live heap
// is counted instead.
inline qint64 inUseMiB()
{
#if BREVANTA_ADDRESS_SANITIZER
    return qint64(__sanitizer_get_current_allocated_bytes() >> 20);
#else
    return residentMiB();
#endif
}

} // namespace memorystatus

#endif // BREVANTA_TESTS_MEMORYSTATUS_H
