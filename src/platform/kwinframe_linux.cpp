#include "kwinframe_linux.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include <sys/mman.h>
#include <unistd.h>

namespace platform::kwinframe {

namespace {

// KWin answers on its main thread, which never waits for the program.
constexpr int answerTimeoutMs = 1000;

// The script, in memory only: KWin reads it through the process's descriptor of it once it has
// started it, so the descriptor is kept until the script is taken back.
int scriptDescriptor = -1;

QString scriptName()
{
    return QStringLiteral("org.brevanta.frame-%1").arg(QCoreApplication::applicationPid());
}

QDBusMessage scripting(const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
        QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"), method);
    call.setArguments(arguments);
    // Another desktop's bus may know how to start KWin: it is asked only where it runs.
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

} // namespace

bool ask()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    settle();
    // The user's window rules still decide: KWin checks them as it sets the frame.
    const QByteArray script = QStringLiteral("for (const window of workspace.clientList()) {\n"
                                             "    if (window.pid === %1 && window.normalWindow\n"
                                             "        && !window.resizeable && window.noBorder)\n"
                                             "        window.noBorder = false;\n"
                                             "}\n")
                                  .arg(QCoreApplication::applicationPid())
                                  .toUtf8();
    const int descriptor = memfd_create("brevanta-frame.js", MFD_CLOEXEC);
    if (descriptor < 0)
        return false;
    scriptDescriptor = descriptor;
    const QString path
        = QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(descriptor);
    const QDBusMessage loaded = writeAll(descriptor, script)
        ? bus.call(scripting(QStringLiteral("loadScript"), { path, scriptName() }), QDBus::Block,
            answerTimeoutMs)
        : QDBusMessage();
    // The script's number, or -1 where KWin refused it.
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().value(0).toInt() < 0) {
        ::close(descriptor);
        scriptDescriptor = -1;
        return false;
    }
    // Starts the scripts loaded and not yet running: this one.
    return bus.send(scripting(QStringLiteral("start")));
}

void settle()
{
    if (scriptDescriptor < 0)
        return;
    QDBusConnection::sessionBus().send(scripting(QStringLiteral("unloadScript"), { scriptName() }));
    ::close(scriptDescriptor);
    scriptDescriptor = -1;
}

} // namespace platform::kwinframe
