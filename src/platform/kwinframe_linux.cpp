#include "platform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// Watches each of the process's fixed-size normal windows from when it is first seen framed,
// and frames it again whenever it loses the frame outside full screen. A window the user's rules
// made frameless from the start stays so, and KWin still checks those rules as it sets it.
// KWin 5.27 tells of the change only through decorationChanged (it has no noBorderChanged),
// and on X11 from within the change: framed again there and then, the window would be left
// where the frameless one was, lower by the title bar, so it is framed once KWin is done. KWin 6
// names the window list and its signal after windows rather than clients.
constexpr char keepFramedScript[] = R"(
(function () {
    const pid = %1;
    function keepFramed(window) {
        if (window.pid !== pid || !window.normalWindow || window.resizeable || window.noBorder)
            return;
        const frameAgain = function () {
            if (window.noBorder && !window.fullScreen)
                window.noBorder = false;
        };
        const later = typeof QTimer === "function" ? new QTimer() : null;
        if (later) {
            later.singleShot = true;
            later.interval = 0;
            later.timeout.connect(frameAgain);
        }
        const changed = window.noBorderChanged || window.decorationChanged;
        changed.connect(function () {
            if (later)
                later.start();
            else
                frameAgain();
        });
    }
    const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
    for (let i = 0; i < windows.length; ++i)
        keepFramed(windows[i]);
    (workspace.windowAdded || workspace.clientAdded).connect(keepFramed);
})();
)";

// KWin answers on its main thread, which never waits for the program.
constexpr int unloadTimeoutMs = 500;

// The script lives in memory only: KWin reads it through this descriptor after it is started,
// so the descriptor stays open for as long as the script is loaded.
int scriptDescriptor = -1;

QString scriptName()
{
    return QStringLiteral("org.brevanta.keep-frames-%1").arg(QCoreApplication::applicationPid());
}

QDBusMessage scripting(const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
        QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"), method);
    call.setArguments(arguments);
    // Only a KWin that runs already: the bus of another desktop may know how to start one.
    call.setAutoStartService(false);
    return call;
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

void forgetScript()
{
    ::close(scriptDescriptor);
    scriptDescriptor = -1;
}

} // namespace

void askKWinToKeepFixedFrames()
{
    if (scriptDescriptor >= 0)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    scriptDescriptor = memfd_create("brevanta-keep-frames.js", MFD_CLOEXEC);
    if (scriptDescriptor < 0)
        return;
    const qint64 pid = QCoreApplication::applicationPid();
    if (!writeAll(scriptDescriptor, QString::fromLatin1(keepFramedScript).arg(pid).toUtf8())) {
        forgetScript();
        return;
    }
    const QString path = QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(scriptDescriptor);
    auto* loading = new QDBusPendingCallWatcher(
        bus.asyncCall(scripting(QStringLiteral("loadScript"), { path, scriptName() })),
        QCoreApplication::instance());
    QObject::connect(loading, &QDBusPendingCallWatcher::finished, loading, [loading] {
        loading->deleteLater();
        const QDBusPendingReply<int> loaded = *loading;
        // No KWin on the bus, or a script of this name already (the reply is then -1).
        if (loaded.isError() || loaded.value() < 0) {
            if (scriptDescriptor >= 0)
                forgetScript();
            return;
        }
        // Starts the scripts loaded and not yet running: this one.
        QDBusConnection::sessionBus().send(scripting(QStringLiteral("start")));
    });
}

void stopAskingKWinToKeepFixedFrames()
{
    if (scriptDescriptor < 0)
        return;
    // Waited for, as the process may end at once after.
    QDBusConnection::sessionBus().call(
        scripting(QStringLiteral("unloadScript"), { scriptName() }), QDBus::Block, unloadTimeoutMs);
    forgetScript();
}

} // namespace platform
