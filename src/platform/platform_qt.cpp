#include "platform.h"
#include "qtscaling.h"

// The parts of the platform layer written in Qt and standard C++ alone, which the portable and
// the Windows layers share.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <system_error>

namespace platform {

void tuneHeapForStartUp() { }

std::jthread onAnotherCore(std::jthread started)
{
    return started;
}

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

std::optional<qreal> firstWindowDensity(int argc, const char* const* argv)
{
    using namespace qtscaling;
    if (argumentsPickThePlatform(argc, argv))
        return std::nullopt;
    const Environment environment = Environment::ofProcess();
    switch (platformsToTry(environment).constFirst()) {
    case Platform::Offscreen:
        return devicePixelRatio(environment, 96);
    case Platform::X11:
        return devicePixelRatioSetByEnvironment(environment);
    case Platform::Other:
#ifdef Q_OS_WIN
        // Windows scales nothing itself: Qt works the ratio out from the monitor's dpi.
        return devicePixelRatioSetByEnvironment(environment);
#else
        return std::nullopt; // a platform may scale by its own ratio, as macOS does
#endif
    case Platform::Wayland:
        return std::nullopt;
    }
    return std::nullopt;
}

void watchOutputScales(QObject* owner, std::function<void()> changed)
{
    // With no connection of its own to the compositor, the screens' ratios are looked at now
    // and then: Qt 6.4 takes an output's new scale into its screen, but says nothing of it.
    const auto ratios = [] {
        QList<qreal> all;
        for (const QScreen* screen : QGuiApplication::screens())
            all.append(screen->devicePixelRatio());
        return all;
    };
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner,
        [ratios, changed = std::move(changed), seen = ratios()]() mutable {
            if (QList<qreal> now = ratios(); now != seen) {
                seen = std::move(now);
                changed();
            }
        });
    timer->start(250);
}

bool compositorDrawsWindowFrames()
{
    return true;
}

void markAsModalDialog(QWindow*) { }

bool commitStateWithoutFrame(QWindow*)
{
    return false;
}

void askKWinToKeepFixedFrames() { }

void stopAskingKWinToKeepFixedFrames() { }

bool showWindowMenu(QWindow*, const QMouseEvent&)
{
    return false;
}

void prepareWindowMenu() { }

} // namespace platform
