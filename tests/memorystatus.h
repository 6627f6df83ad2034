#ifndef BREVANTA_TESTS_MEMORYSTATUS_H
#define BREVANTA_TESTS_MEMORYSTATUS_H

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: psapi.h builds on its types.
#include <psapi.h>
#endif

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
// now (VmRSS) and the most that ever was (VmHWM); on Windows its working set now and at its
// peak. A bound on their growth is a bound on resources, not on time.
namespace memorystatus {

#ifdef Q_OS_WIN
inline qint64 residentMiB()
{
    PROCESS_MEMORY_COUNTERS counters {};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.WorkingSetSize >> 20);
}

inline qint64 peakMiB()
{
    PROCESS_MEMORY_COUNTERS counters {};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.PeakWorkingSetSize >> 20);
}
#else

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
#endif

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
