/*
 * Runs the program under mutter and lets a test see and touch it through the session alone:
 * screenshots are searched for the window, and logical points become device pixels for input. A
 * search that finds the window stores its client area in m_client, and input given in logical
 * points is aimed by that stored place. It is looked up again for input only while it is empty, so
 * after the window moves or the scale changes, call main(), other() or shot() before the next
 * input.
 */
#include "mutterprogram.h"

#include "polling.h"
#include "scene.h"
#include "testpictures.h"

#include <cmath>

MutterProgram::MutterProgram(const MutterSession& session)
    : m_session(session)
{
}

bool MutterProgram::start(const QMap<QString, QByteArray>& filesInFolder, QString* error)
{
    QProcessEnvironment environment = m_session.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The pointer leaves first, so that the window does not appear under it.
    if (!park()) {
        *error = m_session.lastFailure();
        return false;
    }
    if (!m_process.start(filesInFolder, environment, error))
        return false;
    // Each try takes a new screenshot; the one that succeeds also fills m_client for the input
    // that follows.
    if (!waitUntil([this] { return main().has_value(); }, 30000)) {
        keep(QStringLiteral("screen"), m_session.grab());
        *error
            = QStringLiteral("the main window never showed (program %1); it said: %2")
                  .arg(running() ? QStringLiteral("running") : QStringLiteral("ended"), output());
        return false;
    }
    return true;
}

std::optional<FramedWindow> MutterProgram::main() const
{
    const std::optional<FramedWindow> window
        = findFramedWindow(m_session.grab(), Layout::client, m_session.scale());
    if (window)
        m_client = clientArea(*window, m_session.scale());
    return window;
}

std::optional<FramedWindow> MutterProgram::other() const
{
    const QImage screen = m_session.grab();
    const std::optional<FramedWindow> window
        = findFramedWindow(screen, Layout::client, m_session.scale());
    if (!window)
        return std::nullopt;
    m_client = clientArea(*window, m_session.scale());
    return findOtherWindow(screen, *window, m_session.scale());
}

QPoint MutterProgram::onScreen(QPointF logical) const
{
    if (m_client.isNull())
        main();
    // Rounding down picks the pixel that holds the point: with the client area at x 100 and a
    // scale of 1.5, logical 10.5 gives 115.75, so pixel 115.
    const QPointF at = QPointF(m_client.topLeft()) + logical * m_session.scale();
    return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
}

bool MutterProgram::click(QPointF at, int button) const
{
    return m_session.send(MutterSession::pointerTo(onScreen(at))
        + QStringList { QStringLiteral("click"), QString::number(button) });
}

bool MutterProgram::doubleClick(QPointF at) const
{
    return clickScreen(onScreen(at), 2);
}

bool MutterProgram::clickScreen(QPoint device, int clicks) const
{
    // All of it goes out in one send, so no round trip lengthens the gap between clicks; two
    // clicks become move, click 1, wait 40, click 1.
    QStringList commands = MutterSession::pointerTo(device);
    for (int i = 0; i < clicks; ++i) {
        if (i > 0)
            commands << QStringLiteral("wait") << QStringLiteral("40");
        commands << QStringLiteral("click") << QStringLiteral("1");
    }
    return m_session.send(commands);
}

bool MutterProgram::drag(QPointF from, const QList<QPointF>& path, int button) const
{
    // The pointer rests on the piece a moment before the press, as a hand's does.
    QStringList commands = MutterSession::pointerTo(onScreen(from));
    commands << QStringLiteral("wait") << QStringLiteral("50") << QStringLiteral("down")
             << QString::number(button);
    // The points are worked out before anything is sent, so a window that moves during the drag
    // does not shift them.
    for (QPointF point : path)
        commands << MutterSession::pointerTo(onScreen(point)) << QStringLiteral("wait")
                 << QStringLiteral("20");
    commands << QStringLiteral("up") << QString::number(button);
    return m_session.send(commands);
}

bool MutterProgram::park() const
{
    const QSize monitor = m_session.monitor();
    return m_session.send(
        MutterSession::pointerTo(QPoint(monitor.width() - 1, monitor.height() - 1)));
}

QImage MutterProgram::shot() const
{
    const QImage screen = m_session.grab();
    const std::optional<FramedWindow> window
        = findFramedWindow(screen, Layout::client, m_session.scale());
    if (!window)
        return QImage();
    m_client = clientArea(*window, m_session.scale());
    return screen.copy(m_client);
}
