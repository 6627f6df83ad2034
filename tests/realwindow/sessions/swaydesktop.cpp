/*
 * Runs a private headless sway and drives it through child processes: swaymsg for commands and
 * state, grim for pictures, wtype for keys, and a virtual pointer that takes a line of words and
 * answers with a line. start() must succeed before the rest is used, since it makes the runtime
 * directory and finds the two socket names from which environment() is built. Window positions
 * come from sway's JSON tree in logical pixels, while pointer positions are device pixels.
 * m_lastFailure keeps the reason of a failed call.
 */
#include "swaydesktop.h"

#include "toolrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QVersionNumber>

namespace {

constexpr int startTimeoutMs = 20000;

// The output's mode: big enough for the framed window in logical pixels at either scale,
// unless BREVANTA_WAYLAND_OUTPUT names one ("2560x1440", a common monitor's).
QSize outputMode(qreal scale)
{
    // An unset variable splits into one empty part, so the default applies. At 1.5 the default of
    // 2400x1800 leaves 1600x1200 logical pixels, the same room as at scale 1.
    const QStringList given
        = qEnvironmentVariable("BREVANTA_WAYLAND_OUTPUT").split(QLatin1Char('x'));
    if (given.size() == 2)
        return QSize(given[0].toInt(), given[1].toInt());
    return scale > 1 ? QSize(2400, 1800) : QSize(1600, 1200);
}

QRect rectOf(const QJsonValue& value)
{
    const QJsonObject rect = value.toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
        rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt());
}

// Where sway puts a surface smaller than the area it gives the window: centred in it, except
// that sway 1.9 and later (Debian 13) put a tiled window's surface at the area's top left.
struct SurfacePlacement {
    bool centresTiled = true;
    // A 1000x800 area around a 900x700 surface gives (50, 50). expandedTo keeps a surface larger
    // than its area from getting a negative offset.
    QPoint offset(QSize area, QSize surface, bool floating) const
    {
        if (!floating && !centresTiled)
            return QPoint();
        const QSize spare = (area - surface).expandedTo(QSize(0, 0)) / 2;
        return QPoint(spare.width(), spare.height());
    }
};

// Walks sway's tree depth first and appends a view for each node that has a pid; outputs,
// workspaces and plain containers have none and are only passed through. Stacking is the index in
// floating_nodes, and -1 for whatever is reached through nodes.
void collectViews(
    const QJsonObject& node, int stacking, SurfacePlacement placement, QList<SwayView>* views)
{
    const QJsonValue appId = node.value(QStringLiteral("app_id"));
    if (node.value(QStringLiteral("pid")).isDouble()) {
        SwayView view;
        view.id = node.value(QStringLiteral("id")).toInteger();
        view.pid = node.value(QStringLiteral("pid")).toInteger();
        view.name = node.value(QStringLiteral("name")).toString();
        view.appId = appId.toString();
        const QRect outer = rectOf(node.value(QStringLiteral("rect")));
        // The window's own surface: sway may make its content area larger than a window that
        // keeps its size.
        const QRect inner = rectOf(node.value(QStringLiteral("window_rect")));
        // Only the size is taken from geometry. The place is rect's corner plus window_rect's,
        // which is relative to it, plus the offset: with rect at (100, 130), window_rect at (2, 0)
        // and no spare room, the client area starts at (102, 130).
        const QSize surface = rectOf(node.value(QStringLiteral("geometry"))).size();
        view.floating
            = node.value(QStringLiteral("type")).toString() == QStringLiteral("floating_con");
        view.client = QRect(outer.topLeft() + inner.topLeft()
                + placement.offset(inner.size(), surface, view.floating),
            surface);
        // The title bar sway draws lies above the container's rectangle.
        view.frame
            = outer.adjusted(0, -rectOf(node.value(QStringLiteral("deco_rect"))).height(), 0, 0);
        view.focused = node.value(QStringLiteral("focused")).toBool();
        view.stacking = stacking;
        views->append(view);
    }
    for (const QJsonValue child : node.value(QStringLiteral("nodes")).toArray())
        collectViews(child.toObject(), -1, placement, views);
    const QJsonArray floating = node.value(QStringLiteral("floating_nodes")).toArray();
    for (int i = 0; i < floating.size(); ++i)
        collectViews(floating[i].toObject(), i, placement, views);
}

} // namespace

SwayDesktop::~SwayDesktop()
{
    stop();
}

void SwayDesktop::stop()
{
    // The pointer program reads its commands from this channel, so closing it gives it an end of
    // input. The input clients go before sway, so that they do not lose their compositor first.
    m_pointer.closeWriteChannel();
    finish(m_pointer);
    finish(m_keyboard);
    finish(m_sway);
}

// Brings the desktop up in steps that build on each other: configuration, compositor, sockets,
// version, pointer, keyboard. A return of false comes with a reason in *error and leaves processes
// already started for the destructor to stop.
bool SwayDesktop::start(qreal scale, QString* error)
{
    for (const char* tool : { "sway", "swaymsg", "grim", "wtype" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *error = QStringLiteral("%1 is not installed (scripts/install-deps test installs it)")
                         .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    m_scale = scale;
    // The runtime directory: the compositor's sockets, owned by this user alone.
    m_runtime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(
        m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QSize mode = outputMode(scale);
    m_mode = mode;
    // Kept apart from m_mode, which setMode() changes: the pointer program is given its extent
    // once, when it starts.
    m_pointerExtent = mode;
    QFile config(m_runtime->filePath(QStringLiteral("config")));
    if (!config.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the sway configuration");
        return false;
    }
    // HEADLESS-1 is the name wlroots gives its first headless output; setScale() and setMode()
    // address it by the same name. With focus_follows_mouse off, moving the pointer does not shift
    // the focus, and the for_window rule makes the program's windows float instead of being tiled.
    config.write(QStringLiteral("xwayland disable\n"
                                "output HEADLESS-1 resolution %1x%2 position 0 0 scale %3\n"
                                "focus_follows_mouse no\n"
                                "for_window [app_id=\"org.brevanta.Brevanta\"] floating enable\n")
                     .arg(mode.width())
                     .arg(mode.height())
                     .arg(scale)
                     .toUtf8());
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK", "I3SOCK" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    m_sway.setProcessEnvironment(environment);
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    m_sway.setStandardOutputFile(m_runtime->filePath(QStringLiteral("sway.log")));
    m_sway.start(QStringLiteral("sway"), { QStringLiteral("-c"), config.fileName() });
    // Sockets can exist before sway answers, so an answered get_outputs is what counts as
    // listening. The condition also holds once sway has ended, which spares a failed start the
    // rest of the 20 seconds; the check below tells the two cases apart.
    const bool listening = waitUntil(
        [this] {
            m_display = socket(QStringLiteral("wayland-*"));
            m_ipc = socket(QStringLiteral("sway-ipc.*.sock"));
            bool ok = false;
            if (!m_display.isEmpty() && !m_ipc.isEmpty())
                run(QStringLiteral("swaymsg"),
                    { QStringLiteral("-t"), QStringLiteral("get_outputs") }, &ok);
            return ok || m_sway.state() == QProcess::NotRunning;
        },
        startTimeoutMs);
    if (!listening || m_sway.state() == QProcess::NotRunning) {
        QFile log(m_runtime->filePath(QStringLiteral("sway.log")));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("sway did not start: ") + QString::fromLocal8Bit(log.readAll());
        return false;
    }

    const QJsonObject version = QJsonDocument::fromJson(
        run(QStringLiteral("swaymsg"),
            { QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_version") }))
                                    .object();
    // views() chooses the placement rule by this version. An answer that cannot be read gives 0.0,
    // which counts as older than 1.9.
    m_swayVersion = QVersionNumber(version.value(QStringLiteral("major")).toInt(),
        version.value(QStringLiteral("minor")).toInt());

    // Input devices for the whole session: a client binds its pointer and keyboard when the
    // seat gains them, and input sent the moment a device appears would reach nobody.
    m_pointer.setProcessEnvironment(this->environment());
    m_pointer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_pointer.start(QStringLiteral(BREVANTA_WLPOINTER),
        { QString::number(mode.width()), QString::number(mode.height()) });
    // canReadLine() is asked first, because waitForReadyRead() reports only new data and would
    // miss a line that is already buffered.
    if (!m_pointer.waitForStarted(startTimeoutMs)
        || !waitUntil([this] { return m_pointer.canReadLine() || m_pointer.waitForReadyRead(100); },
            startTimeoutMs)
        || m_pointer.readLine().trimmed() != "ready") {
        *error = QStringLiteral("the virtual pointer did not start");
        return false;
    }
    m_keyboard.setProcessEnvironment(this->environment());
    m_keyboard.setProcessChannelMode(QProcess::ForwardedChannels);
    // The -s option only sleeps, here for 2000000000 ms or about 23 days, so this wtype types
    // nothing and keeps a virtual keyboard on the seat until stop() ends it.
    m_keyboard.start(
        QStringLiteral("wtype"), { QStringLiteral("-s"), QStringLiteral("2000000000") });
    const bool seated = waitUntil([this] {
        const QJsonArray seats = QJsonDocument::fromJson(
            run(QStringLiteral("swaymsg"),
                { QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_seats") }))
                                     .array();
        // wl_seat capabilities: 1 pointer, 2 keyboard.
        return !seats.isEmpty()
            && (seats.first().toObject().value(QStringLiteral("capabilities")).toInt() & 3) == 3;
    });
    if (!seated) {
        *error = QStringLiteral("the seat never had a pointer and a keyboard");
        return false;
    }
    return true;
}

// QDir::System lists sockets but not regular files, so the lock file beside a wayland socket is
// passed over. The result is a bare name, or empty while there is no such socket yet.
QString SwayDesktop::socket(const QString& pattern) const
{
    const QStringList found = QDir(m_runtime->path()).entryList({ pattern }, QDir::System);
    return found.isEmpty() ? QString() : found.first();
}

// The tools run here get this environment too, so they talk to this sway. QT_SCALE_FACTOR is
// removed because Qt would multiply it with the output's scale. WAYLAND_DISPLAY may be a bare
// name, looked up in XDG_RUNTIME_DIR, while SWAYSOCK has to be a full path.
QProcessEnvironment SwayDesktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_display);
    environment.insert(QStringLiteral("SWAYSOCK"), m_runtime->filePath(m_ipc));
    return environment;
}

QByteArray SwayDesktop::run(const QString& tool, const QStringList& arguments, bool* ok) const
{
    return runTool(environment(), tool, arguments, ok, &m_lastFailure);
}

bool SwayDesktop::sway(const QString& command) const
{
    bool ok = false;
    const QByteArray answer
        = run(QStringLiteral("swaymsg"), { QStringLiteral("-r"), command }, &ok);
    // sway replies with one object for each command in the string, and the first without success
    // fails the call. An answer that is no array skips the loop, and the tool's own result
    // decides.
    for (const QJsonValue reply : QJsonDocument::fromJson(answer).array()) {
        if (!reply.toObject().value(QStringLiteral("success")).toBool()) {
            m_lastFailure
                = QStringLiteral("swaymsg %1: %2").arg(command, QString::fromUtf8(answer));
            return false;
        }
    }
    return ok;
}

bool SwayDesktop::setScale(qreal scale)
{
    if (!sway(QStringLiteral("output HEADLESS-1 scale %1").arg(scale)))
        return false;
    m_scale = scale;
    return true;
}

bool SwayDesktop::setMode(QSize mode, qreal scale)
{
    if (!sway(QStringLiteral("output HEADLESS-1 resolution %1x%2 scale %3")
                  .arg(mode.width())
                  .arg(mode.height())
                  .arg(scale)))
        return false;
    // m_pointerExtent stays as it was; pointer() converts positions from the new mode to it.
    m_mode = mode;
    m_scale = scale;
    return true;
}

QString SwayDesktop::addOutput(qreal scale)
{
    QStringList before;
    const auto names = [this] {
        QStringList found;
        const QJsonArray outputs = QJsonDocument::fromJson(
            run(QStringLiteral("swaymsg"),
                { QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_outputs") }))
                                       .array();
        for (const QJsonValue output : outputs)
            found << output.toObject().value(QStringLiteral("name")).toString();
        return found;
    };
    before = names();
    if (!sway(QStringLiteral("create_output")))
        return QString();
    QString added;
    // The new output's name is found by comparison: it is the one not in the list taken before
    // create_output. If none turns up before the wait runs out, the empty name is returned.
    waitUntil([&] {
        for (const QString& name : names()) {
            if (!before.contains(name))
                added = name;
        }
        return !added.isEmpty();
    });
    // Right of the first output, whose logical width is its mode's over its scale.
    const int right = int(m_mode.width() / m_scale);
    // Output positions are logical, unlike the resolution beside them: with a mode 2400 wide at
    // scale 1.5, right is 1600.
    if (added.isEmpty()
        || !sway(QStringLiteral("output %1 resolution %2x%3 position %4 0 scale %5")
                     .arg(added)
                     .arg(m_mode.width())
                     .arg(m_mode.height())
                     .arg(right)
                     .arg(scale)))
        return QString();
    return added;
}

bool SwayDesktop::pointer(const QStringList& commands) const
{
    // The pointer's extent is the output's mode when the session started: positions on an
    // output of another mode are given in that extent.
    QStringList sent = commands;
    for (int i = 0; i + 2 < sent.size(); ++i) {
        if (sent[i] != QStringLiteral("move") || m_mode == m_pointerExtent)
            continue;
        // With an extent 1600 wide and a mode now 2400 wide, x = 1200 is sent as 1200 * 1600 /
        // 2400 = 800, the same relative place. Multiplying first keeps the integer division from
        // losing the ratio.
        sent[i + 1]
            = QString::number(sent[i + 1].toInt() * m_pointerExtent.width() / m_mode.width());
        sent[i + 2]
            = QString::number(sent[i + 2].toInt() * m_pointerExtent.height() / m_mode.height());
        i += 2;
    }
    m_pointer.write((sent.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
    if (!m_pointer.waitForBytesWritten(toolTimeoutMs)
        || !waitUntil([this] { return m_pointer.canReadLine() || m_pointer.waitForReadyRead(100); },
            toolTimeoutMs)) {
        m_lastFailure = QStringLiteral("the virtual pointer did not answer");
        return false;
    }
    const QByteArray answer = m_pointer.readLine().trimmed();
    if (answer != "ok") {
        m_lastFailure = QStringLiteral("virtual pointer, %1: %2")
                            .arg(commands.join(QLatin1Char(' ')), QString::fromUtf8(answer));
        return false;
    }
    return true;
}

QStringList SwayDesktop::pointerTo(QPoint device)
{
    return { QStringLiteral("move"), QString::number(device.x()), QString::number(device.y()) };
}

bool SwayDesktop::keys(const QStringList& arguments) const
{
    bool ok = false;
    run(QStringLiteral("wtype"), arguments, &ok);
    return ok;
}

QList<SwayView> SwayDesktop::views() const
{
    QList<SwayView> views;
    SurfacePlacement placement;
    // Versions compare number by number, so 1.10 counts as later than 1.9.
    placement.centresTiled = m_swayVersion < QVersionNumber(1, 9);
    collectViews(QJsonDocument::fromJson(run(QStringLiteral("swaymsg"),
                                             { QStringLiteral("-r"), QStringLiteral("-t"),
                                                 QStringLiteral("get_tree") }))
                     .object(),
        -1, placement, &views);
    return views;
}

QImage SwayDesktop::grab(QRect logical) const
{
    bool ok = false;
    // With - as the file name, grim writes the PNG to its standard output, which run() returns.
    const QByteArray png = run(QStringLiteral("grim"),
        { QStringLiteral("-g"),
            QStringLiteral("%1,%2 %3x%4")
                .arg(logical.x())
                .arg(logical.y())
                .arg(logical.width())
                .arg(logical.height()),
            QStringLiteral("-") },
        &ok);
    if (!ok)
        return QImage();
    // RGB32 carries no alpha, so pictures have one pixel format whatever the PNG held. Data that
    // cannot be read gives a null image, as a failed grab does.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}
