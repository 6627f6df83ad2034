/*
 * Brings up a private GNOME desktop and drives it through a helper process. start() writes the
 * settings, starts PipeWire, WirePlumber and mutter, then the helper, and waits for its "ready".
 * From then on input, scale changes and screenshots all pass through send(), which writes one line
 * to the helper and waits for one line back. A failed exchange leaves its reason in m_lastFailure.
 */
#include "mutterdesktop.h"

#include "polling.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cmath>

namespace {

// Applies to each wait on its own, so a slow start() can take longer than this in all.
constexpr int startTimeoutMs = 40000;
// Given to mutter as its socket name and to programs as WAYLAND_DISPLAY, so the two must agree.
// The socket lies in the private runtime folder, so a fixed name does not clash between runs.
constexpr auto display = "brevanta-gnome";

// Whether a whole line of the answer is in: it may come in parts.
bool lineIn(QProcess& process)
{
    // The short wait lets QProcess take in output without an event loop, and returns soon enough
    // for waitUntil to keep its own time limit. An unfinished line stays buffered for the next
    // call.
    if (!process.canReadLine())
        process.waitForReadyRead(100);
    return process.canReadLine();
}

bool whole(qreal scale)
{
    // The tolerance absorbs rounding: 2.004 counts as whole, 1.5 does not.
    return std::abs(scale - std::round(scale)) < 0.01;
}

} // namespace

MutterDesktop::~MutterDesktop()
{
    stop();
}

void MutterDesktop::stop()
{
    // The end of its input lets the helper finish by itself, while mutter and PipeWire still run.
    // The rest then go in the reverse of the order they were started in.
    m_remote.closeWriteChannel();
    if (!m_remote.waitForFinished(3000))
        finish(m_remote);
    finish(m_mutter);
    finish(m_wireplumber);
    finish(m_pipewire);
}

bool MutterDesktop::start(qreal scale, QString* error)
{
    // Checked before anything starts, so that the error can name the missing tool.
    for (const char* tool : { "mutter", "pipewire", "wireplumber" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *error = QStringLiteral("%1 is not installed (scripts/install-deps test installs it)")
                         .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    // The runtime folder holds the sockets, owned by this user alone, and the XDG folders.
    m_runtime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(
        m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* folder : { "config/glib-2.0/settings", "data", "cache", "state" })
        QDir(m_runtime->path()).mkpath(QString::fromLatin1(folder));
    if (!whole(scale))
        m_monitor = QSize(1920, 1080);
    // Fractional scales are offered only with mutter's framebuffer scaling, which GNOME's
    // display settings turn on through this key.
    QFile settings(path(QStringLiteral("config/glib-2.0/settings/keyfile")));
    // The key is written in both cases. The empty list carries its type, @as, because GVariant
    // text cannot tell the type of a bare [].
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write(whole(scale)
                   ? QByteArray("[org/gnome/mutter]\nexperimental-features=@as []\n")
                   : QByteArray("[org/gnome/mutter]\n"
                                "experimental-features=['scale-monitor-framebuffer']\n"))
            < 0) {
        *error = QStringLiteral("cannot write the settings");
        return false;
    }
    settings.close();

    QProcessEnvironment base = environment();
    // environment() names mutter's socket for the programs on the desktop; the services start
    // before or as that socket is made, so they go without it.
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const auto launch = [&](QProcess& process, const QString& name, const QStringList& arguments) {
        process.setProcessEnvironment(base);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(path(name + QStringLiteral(".log")));
        process.start(name, arguments);
        return process.waitForStarted(startTimeoutMs);
    };
    if (!launch(m_pipewire, QStringLiteral("pipewire"), {})
        || !launch(m_wireplumber, QStringLiteral("wireplumber"), {})
        || !launch(m_mutter, QStringLiteral("mutter"),
            { QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                QStringLiteral("--wayland-display=%1").arg(QString::fromLatin1(display)),
                QStringLiteral("--virtual-monitor"),
                QStringLiteral("%1x%2").arg(m_monitor.width()).arg(m_monitor.height()) })) {
        *error = QStringLiteral("mutter, pipewire or wireplumber did not start");
        return false;
    }
    // The remote-desktop session waits for mutter's services itself.
    m_remote.setProcessEnvironment(base);
    // The helper's error output must stay out of the channel the answers come on, or a warning
    // would be read as an answer.
    m_remote.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_remote.start(QStringLiteral(BREVANTA_MUTTERREMOTE), {});
    const bool answered = m_remote.waitForStarted(startTimeoutMs)
        && waitUntil([this] { return lineIn(m_remote); }, startTimeoutMs);
    const QByteArray answer = answered ? m_remote.readLine().trimmed() : QByteArray();
    // The helper's word alone is not enough: mutter must still be running too. Its log goes into
    // the error text.
    if (answer != "ready" || m_mutter.state() == QProcess::NotRunning) {
        QFile log(path(QStringLiteral("mutter.log")));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("mutter's remote desktop did not start (%1): %2")
                     .arg(QString::fromUtf8(answer), QString::fromLocal8Bit(log.readAll()));
        return false;
    }
    // m_scale begins as 1, so only another scale has to be sent.
    if (scale != 1 && !setScale(scale)) {
        *error = m_lastFailure;
        return false;
    }
    return true;
}

QProcessEnvironment MutterDesktop::environment() const
{
    // Needs the runtime folder that start() makes. Variables that would lead a program to the
    // user's own display or PipeWire, or make Qt scale a second time, are taken out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "QT_SCALE_FACTOR", "SWAYSOCK", "PIPEWIRE_REMOTE" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    // Makes GSettings read the keyfile that start() wrote under XDG_CONFIG_HOME.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(display));
    return environment;
}

bool MutterDesktop::send(const QStringList& commands) const
{
    // The words "move", "10", "20" go out as "move 10 20" and a newline, so no word may hold a
    // space or a line break itself.
    m_remote.write((commands.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
    if (!m_remote.waitForBytesWritten(toolTimeoutMs)
        || !waitUntil([this] { return lineIn(m_remote); }, toolTimeoutMs)) {
        m_lastFailure = QStringLiteral("the remote desktop did not answer");
        return false;
    }
    const QByteArray answer = m_remote.readLine().trimmed();
    if (answer != "ok") {
        m_lastFailure = QStringLiteral("remote desktop, %1: %2")
                            .arg(commands.join(QLatin1Char(' ')), QString::fromUtf8(answer));
        return false;
    }
    return true;
}

QStringList MutterDesktop::pointerTo(QPoint device)
{
    // Only builds the words, in device pixels, so that a caller can add a click and send it all as
    // one line.
    return { QStringLiteral("move"), QString::number(device.x()), QString::number(device.y()) };
}

bool MutterDesktop::key(int keysym) const
{
    // Base 16 without a prefix: 0xff0d goes out as "ff0d".
    return send({ QStringLiteral("key"), QString::number(keysym, 16) });
}

bool MutterDesktop::setScale(qreal scale)
{
    if (!send({ QStringLiteral("scale"), QString::number(scale) }))
        return false;
    // Stored only after the "ok", so a refused change leaves scale() at the old value.
    m_scale = scale;
    return true;
}

QImage MutterDesktop::grab() const
{
    const QString picture = path(QStringLiteral("shot.ppm"));
    // The same file is used for each shot, and it is read only after the helper has answered "ok".
    if (!send({ QStringLiteral("shot"), picture })) {
        qWarning("no screenshot: %s", qPrintable(m_lastFailure));
        return QImage();
    }
    return QImage(picture, "PPM").convertToFormat(QImage::Format_RGB32);
}
