/*
 * Answers a desktop session's questions and input for sway by turning them into SwayDesktop calls.
 * The program's windows are looked up anew in sway's tree on each use, by process id and title,
 * and a view with id 0 stands for no window. sway tells logical pixels; described() and onScreen()
 * turn them into device pixels. Commands for the main window go through onMain(), which addresses
 * it by its current id. start() has to come before startProgram(), whose environment names the
 * sockets found there.
 */
#include "swaysession.h"

#include "pointercommands.h"
#include "polling.h"
#include "programviews.h"

#include <QRegularExpression>

#include <cmath>

SwaySession::SwaySession()
{
    m_facts.name = QStringLiteral("sway");
    m_facts.frame = FrameDrawer::Desktop;
    m_facts.refusedResizeKeepsThePlace = false;
    m_facts.titleBarButtons
        = Capability::no(QStringLiteral("sway draws no buttons on its title bars"));
    m_facts.restore = Capability::no(QStringLiteral("sway has no minimised windows"));
    m_facts.titlesTold = Capability::yes();
    m_facts.roomPastTheCorners = Capability::yes();
    m_facts.slowWakeLibrary = QStringLiteral(BREVANTA_SLOW_WAYLAND_WAKE);
    m_facts.densityPerProgram
        = Capability::no(QStringLiteral("the density is the output's scale, not the program's"));
    m_facts.liveScaleChange = Capability::yes();
    m_facts.modeAndScaleTogether = Capability::yes();
    m_facts.outputOfAnotherScale = Capability::yes();
    m_facts.tracedBuffers = Capability::yes();
    m_facts.wholeDevicePixelPlacement = true;
    m_facts.stackingTold = Capability::yes();
}

SwaySession::~SwaySession() = default;

bool SwaySession::start(qreal scale, QString* error)
{
    return m_sway.start(scale, error);
}

bool SwaySession::startProgram(const ProgramStart& how, QString* error)
{
    // A scale recorded by moveToOutputAt() belongs to the previous program's window.
    m_windowScale.reset();
    QProcessEnvironment environment = m_sway.environment();
    // Makes libwayland print the client's protocol messages, among which lastBufferSize() looks
    // for buffer sizes.
    if (how.traced)
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    return launch(
        how, environment, QStringLiteral("wayland"), [this] { return mainView().id != 0; },
        QStringLiteral("sway"), error);
}

SwayView SwaySession::mainView() const
{
    return m_process ? mainViewOf(m_sway.views(), m_process->pid(), &SwayView::name) : SwayView();
}

DesktopWindow SwaySession::described(const SwayView& view) const
{
    // At a density of 1.5, a logical 712x530 at (400, 300) becomes 1068x795 at (600, 450).
    const auto device = [this](QRect logical) {
        return QRectF(QPointF(logical.topLeft()) * density(), QSizeF(logical.size()) * density())
            .toRect();
    };
    DesktopWindow window;
    window.title = view.name;
    window.appId = view.appId;
    window.client = device(view.client);
    window.frame = device(view.frame);
    window.active = view.focused;
    window.floating = view.floating;
    window.stacking = view.stacking;
    return window;
}

std::optional<DesktopWindow> SwaySession::mainWindow() const
{
    const SwayView view = mainView();
    if (view.id == 0)
        return std::nullopt;
    return described(view);
}

QList<DesktopWindow> SwaySession::otherWindows() const
{
    QList<DesktopWindow> others;
    if (m_process) {
        for (const SwayView& view : otherViewsOf(m_sway.views(), m_process->pid(), &SwayView::name))
            others << described(view);
    }
    return others;
}

bool SwaySession::pointer(const QList<PointerStep>& steps)
{
    return m_sway.pointer(pointerCommands(steps, &SwayDesktop::pointerTo));
}

QPoint SwaySession::onScreen(QPointF logical) const
{
    // The floor below picks the device pixel that contains the point: with the client area at
    // (400, 300) and scale 1.5, logical (10.5, 20) gives 615.75 and 480, so (615, 480).
    const QPointF at = QPointF(mainView().client.topLeft()) + logical;
    return QPoint(int(std::floor(at.x() * scale())), int(std::floor(at.y() * scale())));
}

bool SwaySession::key(QKeyCombination key)
{
    // Return is sent as itself and any other key as F4, with Alt the one modifier passed on:
    // Alt+F4 becomes -M alt -k F4.
    QStringList arguments;
    if (key.keyboardModifiers() & Qt::AltModifier)
        arguments << QStringLiteral("-M") << QStringLiteral("alt");
    arguments << QStringLiteral("-k")
              << (key.key() == Qt::Key_Return ? QStringLiteral("Return") : QStringLiteral("F4"));
    return m_sway.keys(arguments);
}

bool SwaySession::park()
{
    return m_sway.pointer(SwayDesktop::pointerTo(QPoint(0, 0)));
}

QImage SwaySession::shot() const
{
    const SwayView view = mainView();
    return view.id == 0 ? QImage() : m_sway.grab(view.client);
}

QImage SwaySession::grabScreen() const
{
    // grab() takes logical pixels, so a 2400x1800 mode at scale 1.5 is asked for as 1600x1200.
    return m_sway.grab(QRect(QPoint(), (QSizeF(m_sway.mode()) / scale()).toSize()));
}

bool SwaySession::onMain(const QString& command) const
{
    const qint64 id = mainView().id;
    return id != 0 && m_sway.sway(QStringLiteral("[con_id=%1] %2").arg(id).arg(command));
}

bool SwaySession::moveToOutputAt(std::optional<qreal> scale)
{
    // The second output is made on the first call with a scale and kept for later ones; no scale
    // means back to the first output. An empty name, when sway refused the output, stops the move.
    if (scale && m_secondOutput.isEmpty())
        m_secondOutput = m_sway.addOutput(*scale);
    const QString output = scale ? m_secondOutput : QStringLiteral("HEADLESS-1");
    m_windowScale = scale;
    return !output.isEmpty() && onMain(QStringLiteral("move container to output ") + output);
}

// Wholly on the output, whose logical size changed. The window may be mapped anew meanwhile,
// under another id, and sway centres it then.
bool SwaySession::bringWindowOnScreen()
{
    // Each try looks the id up again through onMain(), so a window mapped anew is still found.
    return waitUntil([&] { return onMain(QStringLiteral("move position center")); });
}

// At a fractional scale, puts the window where its corner falls on a whole device pixel: sway
// draws a window from anywhere else filtered across pixels, which is not what the program drew.
bool SwaySession::placeOnWholeDevicePixels()
{
    if (scale() == std::floor(scale()))
        return true;
    // Every logical coordinate that is a multiple of 2 is a whole device pixel at 1.5. Where
    // the client area lies against the place sway moves the window to depends on its frame:
    // each of the four parities is tried.
    for (const QPoint place :
        { QPoint(400, 300), QPoint(401, 300), QPoint(400, 301), QPoint(401, 301) }) {
        // Read before the move so that a change can be noticed. A window already at the place does
        // not change, so the wait may run its full second; its result is not used, and the corner
        // check decides.
        const QPoint before = mainView().client.topLeft();
        if (!onMain(QStringLiteral("move position %1 %2").arg(place.x()).arg(place.y())))
            return false;
        waitUntil([&] { return mainView().client.topLeft() != before; }, 1000);
        if (cornerOnWholeDevicePixel())
            return true;
    }
    return false;
}

bool SwaySession::cornerOnWholeDevicePixel() const
{
    const QPoint at = mainView().client.topLeft();
    // At 1.5, x = 401 gives 601.5 and fails, while 402 gives 603 and passes; both coordinates must
    // be whole.
    const QPointF device = QPointF(at) * scale();
    return device.x() == std::floor(device.x()) && device.y() == std::floor(device.y());
}

QSize SwaySession::lastBufferSize() const
{
    // "-> wl_shm_pool#12.create_buffer(new id wl_buffer#13, 0, 1068, 795, 4272, 0)", with "@"
    // for "#" before libwayland 1.22.
    static const QRegularExpression created(
        QStringLiteral(R"(create_buffer\(new id wl_buffer[#@]\d+, \d+, (\d+), (\d+),)"));
    // Later matches replace earlier ones, so the newest buffer wins; the sample line gives
    // 1068x795. With no match, as in an untraced run, the size stays invalid.
    QSize last;
    QRegularExpressionMatchIterator it = created.globalMatch(programOutput());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        last = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return last;
}

QStringList SwaySession::refusals() const
{
    return { QStringLiteral("resize set"), QStringLiteral("resize grow"), QStringLiteral("tiled") };
}

bool SwaySession::attempt(const QString& refusal)
{
    const QString command = refusal == QStringLiteral("resize set")
        ? QStringLiteral("resize set 900 700")
        : refusal == QStringLiteral("resize grow") ? QStringLiteral("resize grow width 100 px")
                                                   : QStringLiteral("floating disable");
    // True says that sway accepted the command, not that the window changed.
    return onMain(command);
}

bool SwaySession::undoAttempt(const QString& refusal)
{
    // For the two resize attempts nothing is sent and the answer is false.
    return refusal == QStringLiteral("tiled") && onMain(QStringLiteral("floating enable"));
}

QStringList SwaySession::closings() const
{
    // What the compositor's close button or key sends: xdg_toplevel.close.
    return { QStringLiteral("the compositor closes it") };
}

bool SwaySession::close(const QString&)
{
    return onMain(QStringLiteral("kill"));
}
