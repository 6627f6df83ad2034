#include "platform.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

void prepareThreadsForStartUp() { }

void tuneHeapForStartUp()
{
    // Each thread keeps the heap glibc gives it: with one for all, the font configuration's
    // thread and the main thread making QApplication took turns at its lock.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

std::jthread onAnotherCore(std::jthread started)
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof cores, &cores) != 0 || !CPU_ISSET(here, &cores)
        || CPU_COUNT(&cores) < 2)
        return started;
    CPU_CLR(here, &cores);
    pthread_setaffinity_np(started.native_handle(), sizeof cores, &cores);
    return started;
}

void handBackPages(const char* begin, const char* end)
{
    // dladdr knows only addresses inside a loaded file's mapping.
    Dl_info image {};
    if (begin == end || !dladdr(begin, &image))
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    // Rounded inwards, as a page shared with neighbouring bytes must stay: with pages of 4096, the
    // range 5000 to 13000 gives 8192 to 12288, one page. A range that holds no whole page is left
    // alone.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

namespace {

FileRead failed(int error)
{
    return { FileRead::Outcome::Failed, {}, QString::fromLocal8Bit(std::strerror(error)) };
}

FileRead refused(FileRead::Outcome outcome)
{
    return { outcome, {}, {} };
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // Opened without blocking, so that a pipe with no writer cannot hang the program here.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; say what it is rather than "no such device".
        const int error = errno;
        // errno was copied first, since stat may overwrite it.
        struct stat info { };
        if (::stat(nativePath.constData(), &info) == 0 && !S_ISREG(info.st_mode)
            && !S_ISDIR(info.st_mode))
            return refused(FileRead::Outcome::NotARegularFile);
        return failed(error);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return failed(errno);
    // A folder opens for reading without error, so it is turned away here, worded as a failure.
    if (S_ISDIR(info.st_mode))
        return failed(EISDIR);
    if (!S_ISREG(info.st_mode))
        return refused(FileRead::Outcome::NotARegularFile);
    if (info.st_size > maxBytes)
        return refused(FileRead::Outcome::TooLarge);

    // The size seen by fstat caps the read: bytes added later are left out, and a file that shrank
    // ends the loop early and is truncated to what came.
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return { FileRead::Outcome::Read, bytes, {} };
}

void loadFontConfiguration()
{
    FcInit();
}

QStringList substituteFontFiles()
{
    // Where Debian's fonts-wine keeps its Tahoma-compatible faces.
    QStringList files;
    for (const char* path :
        { "/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf" }) {
        if (QFile::exists(QString::fromLatin1(path)))
            files.append(QString::fromLatin1(path));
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
