/*
 * Runs a private headless KWin in a temporary folder and drives it over three channels: a helper
 * process that plays pointer and keyboard, KWin scripts loaded over D-Bus, and KWin's screenshot
 * interface. start() must succeed before anything else is used, because the folder, the display
 * name and both processes come from it. Window queries and actions share one path: a script is
 * written and loaded, acts on the windows, and calls back into this process with a numbered JSON
 * report. Screenshots come back as raw bytes through a pipe. Positions go in as logical pixels and
 * pictures come out in device pixels, with m_scale as the link between them. Failing calls leave
 * their reason in m_lastFailure.
 */
#include "kwindesktop.h"

#include "polling.h"
#include "toolrun.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int startTimeoutMs = 30000;
const QString kwinService = QStringLiteral("org.kde.KWin");
// The script in reportScript() spells this path out again, and its interface name is the one
// KWinReports declares. They have to change together, or the report reaches no object and
// runScript() runs into its timeout.
const QString reportPath = QStringLiteral("/windows");

// The output's mode in device pixels: big enough for the framed window at either scale.
QSize outputMode(qreal scale)
{
    // A scale of 2 leaves 1200 x 900 logical pixels of the larger mode; a scale of 1 leaves the
    // whole 1600 x 1200.
    return scale > 1 ? QSize(2400, 1800) : QSize(1600, 1200);
}

// The XDG folders of everything this session starts, so that nothing is written under HOME.
const char* const xdgFolders[][2] = {
    { "XDG_CONFIG_HOME", "config" },
    { "XDG_DATA_HOME", "data" },
    { "XDG_CACHE_HOME", "cache" },
    { "XDG_STATE_HOME", "state" },
};

QRectF rectOf(const QJsonValue& value)
{
    // A missing or mistyped field reads as 0, so a window without the value gets an empty
    // rectangle at the origin rather than an error.
    const QJsonObject rect = value.toObject();
    return QRectF(rect.value(QStringLiteral("x")).toDouble(),
        rect.value(QStringLiteral("y")).toDouble(), rect.value(QStringLiteral("width")).toDouble(),
        rect.value(QStringLiteral("height")).toDouble());
}

// The script KWin runs for a report: every window, after the action done on each (`w`). KWin
// 5 names the list clientList and the surface's place bufferGeometry, KWin 6 windowList and
// clientGeometry.
QString reportScript(const QString& service, int serial, const QString& action)
{
    // The action sits inside the loop, so it runs once for each window and has to pick its own by
    // `w`. Each window is reported right after its action, which may be before KWin has carried
    // the change out. An exception in the action ends the function before callDBus, so no report
    // comes at all. The action is filled in last: a percent sign in it cannot be taken for the
    // place of another argument. JSON.stringify drops undefined properties, and the reader then
    // falls back to its defaults.
    return QStringLiteral(R"((function () {
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
const report = [];
const rect = (r) => ({ x: r.x, y: r.y, width: r.width, height: r.height });
for (const w of windows) {
    %3
    report.push({ id: String(w.internalId), pid: w.pid, caption: w.caption,
        resourceClass: String(w.resourceClass), frame: rect(w.frameGeometry),
        client: rect(w.clientGeometry || w.bufferGeometry), active: w.active,
        minimized: w.minimized, maximizable: w.maximizable, fullScreen: w.fullScreen,
        noBorder: w.noBorder, stacking: w.stackingOrder });
}
callDBus("%1", "/windows", "org.brevanta.WindowReport", "report", %2, JSON.stringify(report));
})();
)")
        .arg(service)
        .arg(serial)
        .arg(action);
}

} // namespace

// Called through D-Bus while runScript() runs its event loop. Only the latest report is kept; its
// serial tells the waiting call whether the report is its own.
void KWinReports::report(int serial, const QString& windows)
{
    this->serial = serial;
    this->windows = windows.toUtf8();
}

KWinDesktop::~KWinDesktop()
{
    stop();
}

// The input helper is a client of this KWin, so it goes first, with the end of its input as the
// sign to leave. The destructor calls this while the members still exist, so the temporary folder
// is removed only after both processes have been dealt with.
void KWinDesktop::stop()
{
    m_input.closeWriteChannel();
    finish(m_input);
    finish(m_kwin);
}

bool KWinDesktop::writeDesktopFile(
    const QString& name, const QString& program, const QString& key, const QString& value) const
{
    // KWin finds a client's desktop file by the program it runs, its canonical path.
    QFile file(path(QStringLiteral("data/applications/%1.desktop").arg(name)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // All four values are filled in by one arg() call, so a percent sign in a path is not replaced
    // by a later value. A program that does not exist has an empty canonical path, and the entry
    // would then name nothing.
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nNoDisplay=true\n"
                              "Exec=\"%2\"\n%3=%4\n")
                   .arg(name, QFileInfo(program).canonicalFilePath(), key, value)
                   .toUtf8());
    return true;
}

bool KWinDesktop::start(qreal scale, QString* error)
{
    const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    for (const QString& tool :
        { kwin, QStandardPaths::findExecutable(QStringLiteral("kscreen-doctor")) }) {
        if (tool.isEmpty()) {
            *error = QStringLiteral(
                "kwin_wayland or kscreen-doctor is not installed (scripts/install-deps test "
                "installs them)");
            return false;
        }
    }
    // KWin is started unscaled, and the readiness check below already takes a screenshot, which
    // computes with this value. setScale() changes it at the end.
    m_scale = 1;
    m_mode = outputMode(scale);
    // path() and environment() dereference this folder, so neither may be called before this line.
    m_runtime = std::make_unique<QTemporaryDir>();
    // The folder also serves as XDG_RUNTIME_DIR, which has to belong to the user alone.
    QFile::setPermissions(
        m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const auto& folder : xdgFolders)
        QDir(m_runtime->path()).mkpath(QString::fromLatin1(folder[1]));
    QDir(m_runtime->path()).mkpath(QStringLiteral("data/applications"));

    // The installed binary carries a file capability, which a test machine may refuse to
    // grant ("Operation not permitted"); a copy carries none.
    const QString copy = path(QStringLiteral("kwin_wayland"));
    if (!QFile::copy(kwin, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner)) {
        *error = QStringLiteral("cannot copy %1").arg(kwin);
        return false;
    }
    // Instant animations, and no action in the screen's corners (the overview in the top left).
    QFile globals(path(QStringLiteral("config/kdeglobals")));
    QFile kwinrc(path(QStringLiteral("config/kwinrc")));
    if (!globals.open(QIODevice::WriteOnly) || !kwinrc.open(QIODevice::WriteOnly)
        || !writeDesktopFile(QStringLiteral("brevanta-test-input"),
            QStringLiteral(BREVANTA_KWININPUT), QStringLiteral("X-KDE-Wayland-Interfaces"),
            QStringLiteral("org_kde_kwin_fake_input"))
        || !writeDesktopFile(QStringLiteral("brevanta-test-screenshots"),
            QCoreApplication::applicationFilePath(),
            QStringLiteral("X-KDE-DBUS-Restricted-Interfaces"),
            QStringLiteral("org.kde.KWin.ScreenShot2"))) {
        *error = QStringLiteral("cannot write the desktop's configuration");
        return false;
    }
    globals.write("[KDE]\nAnimationDurationFactor=0\n");
    kwinrc.write("[ElectricBorders]\nTopLeft=None\n\n[Effect-overview]\nBorderActivate=9\n");
    // Closing writes the buffered text to disk. Left open, the files could still be empty when
    // KWin reads them at its start.
    globals.close();
    kwinrc.close();

    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only the slot marked Q_SCRIPTABLE can be called from the bus. The object has to be there
    // before the first script runs.
    if (!bus.isConnected()
        || !bus.registerObject(reportPath, &m_reports, QDBusConnection::ExportScriptableSlots)) {
        *error = QStringLiteral("no D-Bus session bus (run the test under dbus-run-session)");
        return false;
    }
    // Scripts and screenshots are addressed to this service name, so with another KWin holding it
    // they would go to the wrong desktop.
    if (bus.interface()->isServiceRegistered(kwinService)) {
        *error
            = QStringLiteral("a KWin runs on this bus already: this test wants a bus of its own");
        return false;
    }

    // Set before environment() is called, which hands this name to clients. KWin itself creates
    // the display, so the name is taken out of its own environment again below.
    m_display = QStringLiteral("wayland-brevanta");
    QProcessEnvironment environment = this->environment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Software OpenGL: KWin's QPainter compositing takes no screenshots.
    environment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("O2"));
    // Slow to read its clients only while the flag file exists (setSlowReads).
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    // A library that was already preloaded stays, after a colon: "a.so" becomes the slow-read
    // library, then ":a.so".
    environment.insert(QStringLiteral("LD_PRELOAD"),
        QStringLiteral(BREVANTA_SLOW_WAYLAND_READS)
            + (preloaded.isEmpty() ? QString() : QLatin1Char(':') + preloaded));
    environment.insert(
        QStringLiteral("BREVANTA_SLOW_READS_FLAG"), path(QStringLiteral("slow-reads")));
    m_kwin.setProcessEnvironment(environment);
    m_kwin.setProcessChannelMode(QProcess::MergedChannels);
    // A file rather than a pipe lets the log be read from its beginning as often as needed, while
    // KWin is still writing to it. Merged channels put the error output there too.
    m_kwin.setStandardOutputFile(path(QStringLiteral("kwin.log")));
    m_kwin.start(copy,
        { QStringLiteral("--virtual"), QStringLiteral("--width"), QString::number(m_mode.width()),
            QStringLiteral("--height"), QString::number(m_mode.height()),
            QStringLiteral("--socket"), m_display, QStringLiteral("--no-lockscreen"),
            QStringLiteral("--no-global-shortcuts"), QStringLiteral("--no-kactivities") });
    // Ready once it takes screenshots: that is done by an effect, loaded after the rest. KWin
    // 6 composites a virtual output with OpenGL only on a DRM render node; without one it
    // falls back to QPainter, which takes none, and says so in its log.
    const auto log = [this] {
        QFile file(path(QStringLiteral("kwin.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray noOpenGL = "Configured compositor not supported by Platform";
    // The wait also ends early when KWin has exited or has logged that it lacks OpenGL, so that a
    // hopeless start does not use up the whole timeout. A true result therefore does not mean
    // success, and the causes are checked again below. The socket is looked for first, which
    // spares the screenshot call while KWin has not yet opened its display.
    const bool ready = waitUntil(
        [&] {
            return m_kwin.state() == QProcess::NotRunning || log().contains(noOpenGL)
                || (QFile::exists(path(m_display)) && !grab(QRect(0, 0, 1, 1)).isNull());
        },
        startTimeoutMs);
    const QByteArray said = log();
    if (!ready || m_kwin.state() == QProcess::NotRunning || said.contains(noOpenGL)) {
        // Without the OpenGL message, the reason is the one left by the last failed grab() of the
        // wait.
        const QString why = said.contains(noOpenGL)
            ? QStringLiteral("KWin cannot composite with OpenGL here (KWin 6 needs a DRM render "
                             "node, /dev/dri/renderD*), and takes no screenshots without it")
            : m_lastFailure;
        *error = QStringLiteral("KWin did not start or takes no screenshots (%1): %2")
                     .arg(why, QString::fromLocal8Bit(said.right(4000)));
        return false;
    }

    // The input device for the whole session: a client binds its pointer and keyboard when
    // the seat gains them, and input sent the moment a device appears would reach nobody.
    m_input.setProcessEnvironment(this->environment());
    // Standard output carries the answers, one line each, so the helper's error messages are
    // passed through to this process's own error output instead.
    m_input.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_input.start(QStringLiteral(BREVANTA_KWININPUT), {});
    // canReadLine() is asked first because waitForReadyRead() waits for new data and would not
    // report a line that is already buffered. The "ready" line has to be consumed here, or input()
    // would take it for the answer to its first command.
    if (!m_input.waitForStarted(startTimeoutMs)
        || !waitUntil([this] { return m_input.canReadLine() || m_input.waitForReadyRead(100); },
            startTimeoutMs)
        || m_input.readLine().trimmed() != "ready") {
        *error = QStringLiteral("the fake input device did not start");
        return false;
    }
    // The scale is set as a user sets it: KWin 5.27 started with --scale places windows as if
    // the output still had its unscaled size, partly off it.
    if (scale != 1 && !setScale(scale)) {
        *error = m_lastFailure;
        return false;
    }
    return true;
}

QRect KWinDesktop::output() const
{
    // A 2400 x 1800 mode at a scale of 1.5 gives 1600 x 1200 logical pixels.
    return QRect(QPoint(0, 0), (QSizeF(m_mode) / m_scale).toSize());
}

QProcessEnvironment KWinDesktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY a program cannot fall back to an X server outside this desktop. An inherited
    // QT_SCALE_FACTOR would multiply with the output's scale and change the window's size in the
    // pictures.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("HOME"), m_runtime->path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    for (const auto& folder : xdgFolders)
        environment.insert(QString::fromLatin1(folder[0]), path(QString::fromLatin1(folder[1])));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_display);
    return environment;
}

bool KWinDesktop::setScale(qreal scale)
{
    // kscreen-doctor, as the display settings do, through KWin's output management protocol.
    QProcessEnvironment environment = this->environment();
    // The tool has to reach this KWin as a Wayland client, whatever platform the test itself runs
    // on. The second variable makes it load its backend in its own process.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("KSCREEN_BACKEND_INPROCESS"), QStringLiteral("1"));
    bool ok = false;
    runTool(environment, QStringLiteral("kscreen-doctor"),
        { QStringLiteral("output.Virtual-0.scale.%1").arg(scale) }, &ok, &m_lastFailure);
    // Changed only on success, so that output() and grab() go on computing with the scale the
    // output really has.
    if (ok)
        m_scale = scale;
    return ok;
}

// Sends all words as one line and waits for one line in return: "move", "10.5", "20", "click", "1"
// goes out as "move 10.5 20 click 1". Words are joined by spaces, so none may contain a space or a
// line break. The object is const here because the process is mutable.
bool KWinDesktop::input(const QStringList& commands) const
{
    m_input.write((commands.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
    if (!m_input.waitForBytesWritten(toolTimeoutMs)
        || !waitUntil([this] { return m_input.canReadLine() || m_input.waitForReadyRead(100); },
            toolTimeoutMs)) {
        m_lastFailure = QStringLiteral("the fake input device did not answer");
        return false;
    }
    const QByteArray answer = m_input.readLine().trimmed();
    if (answer != "ok") {
        m_lastFailure = QStringLiteral("fake input, %1: %2")
                            .arg(commands.join(QLatin1Char(' ')), QString::fromUtf8(answer));
        return false;
    }
    return true;
}

QStringList KWinDesktop::pointerTo(QPointF logical)
{
    // The words are returned, not sent, so that a caller can append clicks and waits and have the
    // whole gesture go out in a single input() call.
    return { QStringLiteral("move"), QString::number(logical.x()), QString::number(logical.y()) };
}

// Writes the script, has KWin load and start it, then waits in a local event loop for the report
// with this call's serial. With views null only the success counts. The loop also delivers other
// events of this thread while it waits.
bool KWinDesktop::runScript(const QString& action, QList<KWinView>* views) const
{
    // A new number for each call names the plugin and marks the report, so calls cannot be
    // confused even though they share one script file.
    const int serial = ++m_scripts;
    QFile script(path(QStringLiteral("report.js")));
    if (!script.open(QIODevice::WriteOnly)) {
        m_lastFailure = QStringLiteral("cannot write the KWin script");
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection's unique bus name is enough for the script to call back, so this process
    // registers no service name.
    script.write(reportScript(bus.baseService(), serial, action).toUtf8());
    // KWin reads the file by its name, so the text has to be on disk before loadScript.
    script.close();

    const QString plugin = QStringLiteral("brevanta-report-%1").arg(serial);
    const auto scripting = [&](const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(kwinService,
            QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"), method);
        call.setArguments(arguments);
        const QDBusMessage answer = bus.call(call, QDBus::Block, toolTimeoutMs);
        if (answer.type() == QDBusMessage::ErrorMessage)
            m_lastFailure
                = QStringLiteral("KWin scripting, %1: %2").arg(method, answer.errorMessage());
        return answer.type() != QDBusMessage::ErrorMessage;
    };
    if (!scripting(QStringLiteral("loadScript"), { script.fileName(), plugin })
        || !scripting(QStringLiteral("start"), {}))
        return false;
    // The script's report is a call to this process: it arrives through the event loop.
    QEventLoop loop;
    QTimer tick;
    // Looks every 5 ms whether the report has arrived. With serial 7, a late report numbered 6
    // leaves the loop running until 7 comes or the timeout ends it.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (m_reports.serial >= serial)
            loop.quit();
    });
    tick.start(5);
    // The loop is the timer's context object, so a timeout that is still pending when this
    // function returns does nothing.
    QTimer::singleShot(toolTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Unloaded before the result is judged, so a script that reported nothing does not stay in
    // KWin either.
    scripting(QStringLiteral("unloadScript"), { plugin });
    if (m_reports.serial != serial) {
        m_lastFailure = QStringLiteral("the KWin script reported nothing");
        return false;
    }
    if (!views)
        return true;
    views->clear();
    // Text that does not parse as a JSON array gives an empty list, and the call still succeeds.
    for (const QJsonValue value : QJsonDocument::fromJson(m_reports.windows).array()) {
        const QJsonObject window = value.toObject();
        KWinView view;
        view.id = window.value(QStringLiteral("id")).toString();
        view.pid = window.value(QStringLiteral("pid")).toInteger();
        view.caption = window.value(QStringLiteral("caption")).toString();
        view.resourceClass = window.value(QStringLiteral("resourceClass")).toString();
        view.frame = rectOf(window.value(QStringLiteral("frame")));
        view.client = rectOf(window.value(QStringLiteral("client")));
        view.active = window.value(QStringLiteral("active")).toBool();
        view.minimized = window.value(QStringLiteral("minimized")).toBool();
        view.maximizable = window.value(QStringLiteral("maximizable")).toBool();
        view.fullScreen = window.value(QStringLiteral("fullScreen")).toBool();
        view.noBorder = window.value(QStringLiteral("noBorder")).toBool();
        // 0 is the lowest window, so a missing place needs a value of its own.
        view.stacking = window.value(QStringLiteral("stacking")).toInt(-1);
        views->append(view);
    }
    return true;
}

bool KWinDesktop::setSlowReads(bool slow)
{
    QFile flag(path(QStringLiteral("slow-reads")));
    // Only the file's existence matters, so opening it for writing is enough to switch slow reads
    // on. Switching them off when they are off already counts as success.
    const bool done = slow ? flag.open(QIODevice::WriteOnly) : (!flag.exists() || flag.remove());
    if (!done)
        m_lastFailure = QStringLiteral("cannot change %1").arg(flag.fileName());
    return done;
}

// An empty list means either no windows or a failed script; only the failure sets lastFailure().
QList<KWinView> KWinDesktop::views() const
{
    QList<KWinView> views;
    runScript(QString(), &views);
    return views;
}

// True means the script ran and reported, not that a window had this id: with an unknown id the
// condition is false for all windows and the call still succeeds. A statement that throws gives
// false, after the timeout.
bool KWinDesktop::act(const QString& id, const QString& statement) const
{
    // Ids are KWin's own ({...} uuids), written into the script as a JSON string.
    const QString quoted
        = QString::fromUtf8(QJsonDocument(QJsonArray { id }).toJson(QJsonDocument::Compact));
    // The id is wrapped in an array because QJsonDocument holds only arrays and objects. An id
    // {ab} becomes ["{ab}"][0] in the script, which is the string again, properly quoted.
    return runScript(
        QStringLiteral("if (String(w.internalId) === %1[0]) { %2 }").arg(quoted, statement),
        nullptr);
}

QImage KWinDesktop::grab(const QRectF& logical) const
{
    // KWin takes whole logical pixels: the area around it, cut down to it in device pixels.
    const QRect area = logical.toAlignedRect();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_lastFailure = QStringLiteral("no pipe for the screenshot");
        return QImage();
    }
    // The message holds a copy of the pipe's writing end: it goes before the pipe is read,
    // so that the pipe ends when KWin has written the picture.
    const QDBusMessage answer = [&] {
        QDBusMessage call = QDBusMessage::createMethodCall(kwinService,
            QStringLiteral("/org/kde/KWin/ScreenShot2"), QStringLiteral("org.kde.KWin.ScreenShot2"),
            QStringLiteral("CaptureArea"));
        // D-Bus matches a method by its argument types, so the sizes have to be unsigned while the
        // position is signed. The native-resolution option asks for device pixels instead of
        // logical ones.
        call.setArguments({ area.x(), area.y(), uint(area.width()), uint(area.height()),
            QVariantMap { { QStringLiteral("native-resolution"), true } },
            QVariant::fromValue(QDBusUnixFileDescriptor(fds[1])) });
        ::close(fds[1]);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, toolTimeoutMs);
    }();
    QByteArray pixels;
    if (answer.type() != QDBusMessage::ErrorMessage) {
        char chunk[65536];
        // A read of 0 bytes means that all writing ends are closed, which is the normal end. An
        // interrupted read is repeated; another error stops the loop, and the size check below
        // then decides on what has arrived.
        for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            pixels.append(chunk, got);
        }
    }
    ::close(fds[0]);
    if (answer.type() == QDBusMessage::ErrorMessage || answer.arguments().isEmpty()) {
        m_lastFailure = QStringLiteral("screenshot: %1").arg(answer.errorMessage());
        return QImage();
    }
    // The map arrives as a packed D-Bus argument, which needs qdbus_cast to become a QVariantMap.
    const QVariantMap results = qdbus_cast<QVariantMap>(answer.arguments().first());
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
    // QImage takes the buffer's size on trust, so too few bytes would make it read past the end. A
    // picture 1600 x 1200 with a stride of 6400 needs 7680000 bytes. The product is computed as
    // qsizetype so that it does not overflow an int.
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(stride) * height) {
        m_lastFailure = QStringLiteral("screenshot: %1 bytes for %2 x %3")
                            .arg(pixels.size())
                            .arg(width)
                            .arg(height);
        return QImage();
    }
    // This image only points into `pixels`. The copy below owns its data, which is what makes it
    // valid after the return.
    const QImage image(
        reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format);
    const QRect wanted(((logical.topLeft() - area.topLeft()) * m_scale).toPoint(),
        (logical.size() * m_scale).toSize());
    return image.copy(wanted).convertToFormat(QImage::Format_RGB32);
}
