#include "xdesktop.h"

#include "toolrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int startTimeoutMs = 20000;

} // namespace

QList<quint32> numbersIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("(0x[0-9a-fA-F]+|\\b[0-9]+\\b)"));
    QList<quint32> numbers;
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
        bool ok = false;
        const quint32 value = match.captured(1).toUInt(&ok, 0);
        if (ok)
            numbers << value;
    }
    return numbers;
}

XDesktop::~XDesktop()
{
    stop();
}

void XDesktop::stop()
{
    finish(m_windowManager);
    finish(m_server);
}

bool XDesktop::start(QSize screenSize, QString* error)
{
    for (const char* tool :
        { "Xvfb", "openbox", "xmessage", "xdotool", "xprop", "xwininfo", "wmctrl", "import" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *error = QStringLiteral("%1 is not installed (scripts/install-deps test installs it)")
                         .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    m_home = std::make_unique<QTemporaryDir>();
    QDir(m_home->path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // -displayfd: the server picks a free display itself and prints its number once it
    // accepts connections, so that suites running side by side never collide.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
            QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp"), QStringLiteral("-noreset") });
    QElapsedTimer clock;
    clock.start();
    while (!m_server.canReadLine()) {
        if (m_server.state() == QProcess::NotRunning
            || !m_server.waitForReadyRead(
                int(std::max<qint64>(1, startTimeoutMs - clock.elapsed())))) {
            *error = QStringLiteral("Xvfb did not start: ")
                + QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());

    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    if (!m_windowManager.waitForStarted(startTimeoutMs)) {
        *error = QStringLiteral("openbox did not start: ") + m_windowManager.errorString();
        return false;
    }
    // Openbox names itself on the root window early, before it has read its configuration
    // and theme, and a window mapped then may never be framed. It is at work once it frames
    // a new window: throwaway ones show that, each given two seconds.
    QElapsedTimer probing;
    probing.start();
    for (;;) {
        QProcess probe;
        probe.setProcessEnvironment(environment());
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.start(QStringLiteral("xmessage"), { QStringLiteral("probe") });
        const bool framed = probe.waitForStarted(startTimeoutMs)
            && waitUntil([this] { return !clients().isEmpty(); }, 2000);
        const bool keysBound = framed && settleKeyBindings(clients().first());
        finish(probe);
        if (!waitUntil([this] { return clients().isEmpty(); }, startTimeoutMs)) {
            *error = QStringLiteral("openbox on %1 kept a closed window").arg(m_display);
            return false;
        }
        if (framed && !keysBound) {
            *error = QStringLiteral("openbox on %1 did not take the first key: ").arg(m_display)
                + m_lastFailure;
            return false;
        }
        if (framed)
            return true;
        if (probing.elapsed() > startTimeoutMs || m_windowManager.state() != QProcess::Running) {
            *error = QStringLiteral("openbox on %1 frames no window").arg(m_display);
            return false;
        }
    }
}

// The server changes the keyboard mapping at the first XTest key, as the core keyboard turns
// to the XTest device, and openbox then lets go of its key bindings and grabs them again one
// by one. A key that came meanwhile passed them by: the program got the F4 of an Alt+F4 that
// should have closed it. So a harmless key goes first, and a round trip with openbox, asked
// after that change, shows it has grabbed them again.
bool XDesktop::settleKeyBindings(XWindow window) const
{
    return xdotool({ QStringLiteral("key"), QStringLiteral("shift") })
        && windowManagerRoundTrip(window);
}

QProcessEnvironment XDesktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
             "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_CONFIG_HOME" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // Nobody's own settings reach this desktop.
    environment.insert(QStringLiteral("HOME"), m_home->path());
    environment.insert(
        QStringLiteral("XDG_CONFIG_HOME"), m_home->path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home->path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    return environment;
}

QByteArray XDesktop::run(const QString& tool, const QStringList& arguments, bool* ok) const
{
    return runTool(environment(), tool, arguments, ok, &m_lastFailure);
}

bool XDesktop::xdotool(const QStringList& commands) const
{
    // xdotool leaves without waiting for the server, which may then read the next tool's
    // input first: a pointer moved away could overtake the release that ends a drag. A query
    // at the end waits until the server has handled everything before it. It asks the root
    // window, which never goes away (the window under the pointer may be closing).
    bool ok = false;
    run(QStringLiteral("xdotool"), commands + QStringList { QStringLiteral("get_desktop") }, &ok);
    return ok;
}

QStringList XDesktop::pointerTo(QPoint at)
{
    // Not --sync: it waits for a move that never comes when the pointer is there already.
    return { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()) };
}

QImage XDesktop::grabScreen() const
{
    bool ok = false;
    const QByteArray ppm = run(QStringLiteral("import"),
        { QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
            QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-") },
        &ok);
    if (!ok)
        return QImage();
    return QImage::fromData(ppm, "PPM").convertToFormat(QImage::Format_RGB32);
}

namespace {

// xprop -notype prints "NAME = value", "NAME:" followed by indented lines, or
// "NAME:  not found.".
QMap<QString, QString> parseProperties(const QByteArray& text)
{
    QMap<QString, QString> properties;
    QString current;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        if (line.front().isSpace()) {
            if (!current.isEmpty())
                properties[current] += line.trimmed() + QLatin1Char('\n');
            continue;
        }
        const qsizetype equals = line.indexOf(QStringLiteral(" = "));
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (equals > 0 && (colon < 0 || equals < colon)) {
            current = line.left(equals).trimmed();
            properties[current] = line.mid(equals + 3).trimmed();
        } else if (colon > 0) {
            current = line.left(colon).trimmed();
            const QString rest = line.mid(colon + 1).trimmed();
            if (rest == QStringLiteral("not found.")
                || rest.startsWith(QStringLiteral("no such"))) {
                current.clear();
                continue;
            }
            properties[current] = rest.isEmpty() ? QString() : rest + QLatin1Char('\n');
        }
    }
    return properties;
}

} // namespace

QMap<QString, QString> XDesktop::properties(XWindow window, const QStringList& names) const
{
    return parseProperties(run(QStringLiteral("xprop"),
        QStringList { QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype") }
            + names));
}

QMap<QString, QString> XDesktop::rootProperties(const QStringList& names) const
{
    return parseProperties(run(QStringLiteral("xprop"),
        QStringList { QStringLiteral("-root"), QStringLiteral("-notype") } + names));
}

QRect XDesktop::geometry(XWindow window, bool* ok) const
{
    bool ran = false;
    const QString info = QString::fromUtf8(
        run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) }, &ran));
    auto field = [&](const char* name) {
        const QRegularExpression pattern(
            QString::fromLatin1(name) + QStringLiteral(":\\s+(-?[0-9]+)"));
        const QRegularExpressionMatch match = pattern.match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const QRect rect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
        field("Height"));
    if (ok)
        *ok = ran && rect.width() > 0;
    return rect;
}

QList<XWindow> XDesktop::clients() const
{
    return numbersIn(rootProperties({ QStringLiteral("_NET_CLIENT_LIST") })
                         .value(QStringLiteral("_NET_CLIENT_LIST"))
                         .remove(QStringLiteral("window id #")));
}

XWindow XDesktop::activeWindow() const
{
    const QList<quint32> active = numbersIn(rootProperties({ QStringLiteral("_NET_ACTIVE_WINDOW") })
                                                .value(QStringLiteral("_NET_ACTIVE_WINDOW"))
                                                .remove(QStringLiteral("window id #")));
    return active.isEmpty() ? 0 : active.first();
}

QMargins XDesktop::frameExtents(XWindow window) const
{
    const QList<quint32> extents
        = numbersIn(properties(window, { QStringLiteral("_NET_FRAME_EXTENTS") })
                        .value(QStringLiteral("_NET_FRAME_EXTENTS")));
    if (extents.size() != 4)
        return QMargins(-1, -1, -1, -1);
    // _NET_FRAME_EXTENTS is left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

bool XDesktop::windowManagerRoundTrip(XWindow window) const
{
    const QString id = QString::number(window);
    auto above = [&] {
        return properties(window, { QStringLiteral("_NET_WM_STATE") })
            .value(QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    };
    bool ok = false;
    run(QStringLiteral("wmctrl"),
        { QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
            QStringLiteral("add,above") },
        &ok);
    if (!ok || !waitUntil(above))
        return false;
    run(QStringLiteral("wmctrl"),
        { QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
            QStringLiteral("remove,above") },
        &ok);
    return ok && waitUntil([&] { return !above(); });
}
