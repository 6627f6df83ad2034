/*
 * Starts the program in an X session and works its main window from outside. start() finds that
 * window and stores its id, client rectangle and frame, on which the input methods, shot() and
 * otherWindows() rely, so it has to succeed first. Input goes from logical points through
 * onScreen() to root pixels, and then to xdotool as a list of commands. The rectangle is read only
 * in start(), so points and shots hold while the window stays where it was.
 */
#include "brevantaprocess.h"

#include <cmath>

// The session is kept by reference and must outlive this object.
BrevantaProcess::BrevantaProcess(const XDesktop& session)
    : m_session(session)
{
}

bool BrevantaProcess::start(const Options& options, QString* error)
{
    m_scale = options.scale;
    QProcessEnvironment environment = m_session.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(m_scale));
    if (!m_process.start(options.filesInFolder, environment, error))
        return false;

    // Its main window is the client with its process id and the title "Brevanta" that the
    // window manager has framed and shows. A loaded machine may take its time to start it.
    constexpr int startTimeoutMs = 30000;
    const bool framed = waitUntil(
        [this] {
            for (XWindow client : m_session.clients()) {
                const QMap<QString, QString> props = m_session.properties(client,
                    { QStringLiteral("_NET_WM_PID"), QStringLiteral("WM_NAME"),
                        QStringLiteral("WM_STATE"), QStringLiteral("_NET_FRAME_EXTENTS") });
                // WM_NAME is compared with its quotation marks, as the property's text carries
                // them. The frame extents need only be present; their values are read below.
                if (numbersIn(props.value(QStringLiteral("_NET_WM_PID")))
                        != QList<quint32> { quint32(pid()) }
                    || props.value(QStringLiteral("WM_NAME")) != QStringLiteral("\"Brevanta\"")
                    || !props.value(QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal"))
                    || !props.contains(QStringLiteral("_NET_FRAME_EXTENTS")))
                    continue;
                // A window can vanish between the listing and this call; a failed geometry makes
                // the wait try again.
                bool ok = false;
                m_client = m_session.geometry(client, &ok);
                m_frame = m_session.frameExtents(client);
                m_window = client;
                return ok;
            }
            return false;
        },
        startTimeoutMs);
    // The windows are listed afresh after the timeout, whoever owns them, so the message shows
    // which condition was not met.
    if (!framed) {
        *error = QStringLiteral("no framed main window appeared (program %1, pid %2); the desktop "
                                "shows:")
                     .arg(running() ? QStringLiteral("running") : QStringLiteral("ended"))
                     .arg(pid());
        for (XWindow client : m_session.clients()) {
            *error += QStringLiteral("\n  window %1:").arg(client);
            const QMap<QString, QString> props = m_session.properties(client,
                { QStringLiteral("_NET_WM_PID"), QStringLiteral("WM_NAME"),
                    QStringLiteral("WM_STATE"), QStringLiteral("_NET_FRAME_EXTENTS") });
            for (auto it = props.begin(); it != props.end(); ++it)
                *error += QStringLiteral(" %1=%2").arg(it.key(), it.value().simplified());
        }
        *error += QStringLiteral("\nThe program said: ") + output();
        return false;
    }
    return true;
}

QPoint BrevantaProcess::onScreen(QPointF logical) const
{
    // At scale 1.25 with the client at (100, 50), the point (10.5, 3) gives 13.125 and 3.75,
    // floored to 13 and 3, so (113, 53). Rounding down also keeps a point just left of or above
    // the client outside it, where a plain cast would move it to the edge.
    return m_client.topLeft()
        + QPoint(int(std::floor(logical.x() * m_scale)), int(std::floor(logical.y() * m_scale)));
}

bool BrevantaProcess::moveTo(QPointF at) const
{
    return m_session.xdotool(XDesktop::pointerTo(onScreen(at)));
}

bool BrevantaProcess::click(QPointF at, int button) const
{
    // Move and click go in one xdotool call; if that fails, the window manager is not waited for.
    return m_session.xdotool(XDesktop::pointerTo(onScreen(at))
               + QStringList { QStringLiteral("click"), QString::number(button) })
        && waitForWindowManager();
}

bool BrevantaProcess::doubleClick(QPointF at) const
{
    // Well inside any double-click time, whatever the load on the machine: the server stamps
    // the events as they arrive, and those stamps are what the program compares.
    return m_session.xdotool(XDesktop::pointerTo(onScreen(at))
               + QStringList { QStringLiteral("click"), QStringLiteral("--repeat"),
                   QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("40"),
                   QStringLiteral("1") })
        && waitForWindowManager();
}

bool BrevantaProcess::drag(QPointF from, const QList<QPointF>& path, int button) const
{
    // The whole drag is one command list, so the button stays down along the path. With an empty
    // path it is released where it was pressed.
    QStringList commands = XDesktop::pointerTo(onScreen(from));
    commands << QStringLiteral("mousedown") << QString::number(button);
    for (QPointF point : path)
        commands << XDesktop::pointerTo(onScreen(point));
    commands << QStringLiteral("mouseup") << QString::number(button);
    return m_session.xdotool(commands) && waitForWindowManager();
}

bool BrevantaProcess::park() const
{
    // Root coordinates, not passed through onScreen(): the screen's top left corner, which the
    // window must leave free.
    return m_session.xdotool(XDesktop::pointerTo(QPoint(0, 0)));
}

bool BrevantaProcess::waitForWindowManager() const
{
    return m_session.windowManagerRoundTrip(m_window);
}

QImage BrevantaProcess::shot() const
{
    // Cut from the whole screen, so anything lying over the client area is in the picture too.
    return m_session.grabScreen().copy(m_client);
}

QList<XWindow> BrevantaProcess::otherWindows() const
{
    QList<XWindow> windows;
    for (XWindow client : m_session.clients()) {
        if (client == m_window)
            continue;
        const QMap<QString, QString> props = m_session.properties(
            client, { QStringLiteral("_NET_WM_PID"), QStringLiteral("WM_STATE") });
        // The title is not compared, so a dialog counts whatever it is called; the state leaves
        // out windows that are not shown normally.
        if (numbersIn(props.value(QStringLiteral("_NET_WM_PID")))
                == QList<quint32> { quint32(pid()) }
            && props.value(QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal")))
            windows << client;
    }
    return windows;
}
