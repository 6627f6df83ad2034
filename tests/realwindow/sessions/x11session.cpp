/*
 * Runs the program under test on a private X desktop, finds its main window and turns test steps
 * into xdotool input and X property reads. The desktop must be started first, because startProgram
 * takes the program's environment from it. startProgram then stores the window's id, client area,
 * frame margins and density, and the input, screenshot and title bar methods work from those
 * stored values. Descriptions of windows are instead asked from the server anew on each call. An
 * m_window of 0 means there is no main window.
 */
#include "x11session.h"

#include "polling.h"

#include <cmath>

namespace {

// Big enough for the window at twice the density, and room around it for drags off the window.
constexpr QSize screenSize { 1600, 1200 };

// xprop prints text properties in quotes, so an expected title gets them too before it is compared
// with a raw WM_NAME.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString unquoted(QString text)
{
    // Text without both quotes comes back unchanged, such as the empty value of a missing
    // property.
    if (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text;
}

} // namespace

X11Session::X11Session()
    : m_x(std::make_unique<XDesktop>())
{
    // m_facts is protected, so a derived session can change these values in its own constructor,
    // which runs after this one.
    m_facts.name = QStringLiteral("X11 (openbox)");
    m_facts.frame = FrameDrawer::Desktop;
    m_facts.titleBarButtons = Capability::yes();
    // Openbox draws maximise beside iconify even for a window that cannot be maximised.
    m_facts.titleBarDrawsMaximiseAnyway = true;
    m_facts.restore = Capability::yes();
    m_facts.titlesTold = Capability::yes();
    m_facts.farOutside = QPoint(800, 600);
    m_facts.roomPastTheCorners = Capability::yes();
    m_facts.densityPerProgram = Capability::yes();
    m_facts.densitiesToStartAt = { 1.25, 1.5, 2.0 };
    const QString noOutputScale = QStringLiteral(
        "an X server has no output scale: the density comes with the program's start");
    m_facts.liveScaleChange = Capability::no(noOutputScale);
    m_facts.modeAndScaleTogether = Capability::no(noOutputScale);
    m_facts.outputOfAnotherScale = Capability::no(noOutputScale);
    m_facts.tracedBuffers = Capability::no(noOutputScale);
    m_facts.stackingTold = Capability::yes();
}

X11Session::~X11Session() = default;

bool X11Session::start(qreal, QString* error)
{
    // The scale is ignored, in line with scale(), which is fixed at 1; density comes with each
    // ProgramStart.
    return m_x->start(screenSize, error);
}

bool X11Session::prepareStart(const ProgramStart& how, QString* program, QStringList* arguments,
    QProcessEnvironment* environment, QString*)
{
    *program = ProgramProcess::builtProgram();
    arguments->clear();
    environment->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A density of zero or below becomes 1, the same rule startProgram applies to m_density. The
    // two must agree, or onScreen would aim at other pixels than the program draws.
    environment->insert(
        QStringLiteral("QT_SCALE_FACTOR"), QString::number(how.density > 0 ? how.density : 1));
    return true;
}

bool X11Session::ownsWindow(XWindow, const QMap<QString, QString>& properties) const
{
    // The whole list is compared, so a window without _NET_WM_PID gives an empty list and does not
    // match. m_process must be set by now.
    return numbersIn(properties.value(QStringLiteral("_NET_WM_PID")))
        == QList<quint32> { quint32(m_process->pid()) };
}

bool X11Session::startProgram(const ProgramStart& how, QString* error)
{
    // Also clears m_window, so an early failure below leaves no id from the previous run.
    stopProgram();
    m_density = how.density > 0 ? how.density : 1;
    QProcessEnvironment environment = m_x->environment();
    // Entries of the start override the desktop's own, and prepareStart, running afterwards,
    // overrides both.
    for (auto it = how.environment.begin(); it != how.environment.end(); ++it)
        environment.insert(it.key(), it.value());
    QString program;
    QStringList arguments;
    m_process = std::make_unique<ProgramProcess>();
    if (!prepareStart(how, &program, &arguments, &environment, error)
        || !m_process->start(how.filesInFolder, environment, program, arguments, error))
        return false;

    // Its main window is the client of the program with its title that the window manager has
    // framed and shows. A loaded machine may take its time to start it.
    const QStringList names { QStringLiteral("_NET_WM_PID"), QStringLiteral("WM_NAME"),
        QStringLiteral("WM_CLASS"), QStringLiteral("WM_STATE"),
        QStringLiteral("_NET_FRAME_EXTENTS") };
    const bool framed = waitUntil(
        [&] {
            for (XWindow client : m_x->clients()) {
                const QMap<QString, QString> props = m_x->properties(client, names);
                // properties() leaves out what a window lacks, so contains() on _NET_FRAME_EXTENTS
                // tells whether the frame has been made.
                if (!ownsWindow(client, props)
                    || props.value(QStringLiteral("WM_NAME")) != quoted(mainTitle())
                    || !props.value(QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal"))
                    || !props.contains(QStringLiteral("_NET_FRAME_EXTENTS")))
                    continue;
                bool ok = false;
                m_client = m_x->geometry(client, &ok);
                m_frame = m_x->frameExtents(client);
                m_window = client;
                // False if the window went away after it was listed; the wait then goes on with a
                // fresh client list.
                return ok;
            }
            return false;
        },
        30000);
    if (!framed) {
        *error = QStringLiteral("no framed main window appeared (program %1); the desktop shows:")
                     .arg(programRunning() ? QStringLiteral("running") : QStringLiteral("ended"));
        // Lists every client with the same properties the search tested, so the message shows
        // which condition failed. simplified() folds multi-line values such as WM_STATE into one
        // line.
        for (XWindow client : m_x->clients()) {
            *error += QStringLiteral("\n  window %1:").arg(client);
            const QMap<QString, QString> props = m_x->properties(client, names);
            for (auto it = props.begin(); it != props.end(); ++it)
                *error += QStringLiteral(" %1=%2").arg(it.key(), it.value().simplified());
        }
        *error += QStringLiteral("\nThe program said: ") + programOutput();
        return false;
    }
    return true;
}

void X11Session::stopProgram()
{
    DesktopSession::stopProgram();
    m_window = 0;
}

bool X11Session::desktopEmpty() const
{
    // Counts every managed window, whichever program it belongs to.
    return m_x->clients().isEmpty();
}

DesktopWindow X11Session::describe(XWindow window) const
{
    // Each value below comes from its own tool run, so a window that changes meanwhile may be
    // described half before and half after.
    const QMap<QString, QString> props = m_x->properties(window,
        { QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_STATE"),
            QStringLiteral("WM_TRANSIENT_FOR") });
    DesktopWindow described;
    described.title = unquoted(props.value(QStringLiteral("WM_NAME")));
    described.client = m_x->geometry(window);
    // A client at (100,100) sized 400x300 with margins left 1, top 20, right 1, bottom 5 gives a
    // frame at (99,80) sized 402x325.
    described.frame = described.client.marginsAdded(m_x->frameExtents(window));
    described.active = m_x->activeWindow() == window;
    const QString state = props.value(QStringLiteral("_NET_WM_STATE"));
    described.minimised = state.contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
    // Matches the vertical and the horizontal state alike, so either one is enough.
    described.maximised = state.contains(QStringLiteral("MAXIMIZED"));
    const QList<quint32> stacking
        = numbersIn(m_x->rootProperties({ QStringLiteral("_NET_CLIENT_LIST_STACKING") })
                        .value(QStringLiteral("_NET_CLIENT_LIST_STACKING"))
                        .remove(QStringLiteral("window id #")));
    // The list runs from bottom to top, so a higher index is nearer the viewer; -1 means the
    // window is not in it.
    described.stacking = int(stacking.indexOf(window));
    if (window != m_window) {
        described.ownedByMain = numbersIn(props.value(QStringLiteral("WM_TRANSIENT_FOR")))
            == QList<quint32> { m_window };
    }
    return described;
}

std::optional<DesktopWindow> X11Session::mainWindow() const
{
    // The id stays set when the window closes by itself, so it is checked against the live list.
    if (m_window == 0 || !m_x->clients().contains(m_window))
        return std::nullopt;
    return describe(m_window);
}

QList<DesktopWindow> X11Session::otherWindows() const
{
    QList<DesktopWindow> windows;
    // Before the first start there is no process, and ownsWindow would dereference it.
    if (!m_process)
        return windows;
    for (XWindow client : m_x->clients()) {
        if (client == m_window)
            continue;
        const QMap<QString, QString> props = m_x->properties(
            client, { QStringLiteral("_NET_WM_PID"), QStringLiteral("WM_STATE") });
        if (ownsWindow(client, props)
            && props.value(QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal")))
            windows << describe(client);
    }
    return windows;
}

bool X11Session::pointer(const QList<PointerStep>& steps)
{
    // All steps go into one xdotool call, which keeps their order and pauses within a single
    // process: a move to (10,20), a press of button 1 and a 250 ms wait become "mousemove 10 20
    // mousedown 1 sleep 0.25".
    QStringList commands;
    for (const PointerStep& step : steps) {
        switch (step.kind) {
        case PointerStep::Move:
            commands << XDesktop::pointerTo(step.at);
            break;
        case PointerStep::Press:
            commands << QStringLiteral("mousedown") << QString::number(step.button);
            break;
        case PointerStep::Release:
            commands << QStringLiteral("mouseup") << QString::number(step.button);
            break;
        case PointerStep::Wait:
            commands << QStringLiteral("sleep") << QString::number(step.ms / 1000.0);
            break;
        }
    }
    // Input that closed the window leaves nothing for the window manager to do with it.
    return m_x->xdotool(commands) && (waitForWindowManager() || !m_x->clients().contains(m_window));
}

// A press in a window makes openbox freeze the pointer until it has focused and raised the
// window, and the server then hands on what came meanwhile at the pointer's latest place: so
// after input the next waits until openbox has handled everything sent so far.
bool X11Session::waitForWindowManager() const
{
    // The round trip needs a window to change the state of; with none left there is nothing to
    // wait for, which counts as success.
    if (m_window == 0 || !m_x->clients().contains(m_window))
        return true;
    // A window the input closed may be gone before the round trip is done.
    return m_x->windowManagerRoundTrip(m_window) || !m_x->clients().contains(m_window);
}

QPoint X11Session::onScreen(QPointF logical) const
{
    // With the client at (100,50) and density 1.25, logical (10.5,3) becomes 13.125 and 3.75,
    // floored to 13 and 3, so (113,53). Floor also keeps points before the edge outside: -0.5
    // gives -0.625 and then -1, where truncation would give 0, a pixel inside.
    return m_client.topLeft()
        + QPoint(
            int(std::floor(logical.x() * m_density)), int(std::floor(logical.y() * m_density)));
}

bool X11Session::key(QKeyCombination key)
{
    QString name = key.key() == Qt::Key_Return ? QStringLiteral("Return")
        : key.key() == Qt::Key_F4              ? QStringLiteral("F4")
                                               : QString();
    // Only Return and F4 have names here; another key fails before any input is sent.
    if (name.isEmpty())
        return false;
    if (key.keyboardModifiers() & Qt::AltModifier)
        name.prepend(QStringLiteral("alt+"));
    return m_x->xdotool({ QStringLiteral("key"), name });
}

bool X11Session::park()
{
    return m_x->xdotool(XDesktop::pointerTo(QPoint(0, 0)));
}

QImage X11Session::shot() const
{
    // Cut from the whole screen, so anything lying over the client area is in the picture too.
    return m_window == 0 ? QImage() : m_x->grabScreen().copy(m_client);
}

QImage X11Session::grabScreen() const
{
    return m_x->grabScreen();
}

QList<TitleButton> X11Session::titleBarButtons(const DesktopWindow&) const
{
    // Openbox's default layout ends with iconify, maximise and close, 16 pixels apart, on the
    // frame the window manager gave the window at its start.
    const QRect outer = m_client.marginsAdded(m_frame);
    // QRect::right() is left + width - 1. For the frame at (99,80) sized 402x325 it is 500, so the
    // buttons are at x 458, 474 and 490, with y 90.
    const int y = outer.top() + 10;
    return { { TitleButton::Minimise, QPoint(outer.right() - 42, y) },
        { TitleButton::Maximise, QPoint(outer.right() - 26, y) },
        { TitleButton::Close, QPoint(outer.right() - 10, y) } };
}

bool X11Session::restore()
{
    // Activating a minimised window brings it back, and --sync holds xdotool until the window is
    // active.
    return m_x->xdotool(
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_window) });
}
