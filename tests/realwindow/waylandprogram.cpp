/*
 * Runs the program as a child process inside a sway session, and drives and observes it from
 * outside. Both public start calls lead to one private start, which builds the environment,
 * launches the process and waits for its main window. After that, window queries ask the session
 * for its current views and pick out those with this process's pid. Input goes the other way:
 * logical points are turned into output pixels through the main window's present position, then
 * sent as pointer commands.
 */
#include "waylandprogram.h"

#include <QRegularExpression>

#include <cmath>

WaylandProgram::WaylandProgram(const WaylandSession& session)
    : m_session(session)
{
}

bool WaylandProgram::start(const QMap<QString, QByteArray>& filesInFolder, QString* error)
{
    return start(filesInFolder, false, error);
}

bool WaylandProgram::startTraced(const QMap<QString, QByteArray>& filesInFolder, QString* error)
{
    return start(filesInFolder, true, error);
}

QSize WaylandProgram::lastBufferSize() const
{
    // "-> wl_shm_pool#12.create_buffer(new id wl_buffer#13, 0, 1068, 795, 4272, 0)", with "@"
    // for "#" before libwayland 1.22.
    static const QRegularExpression created(
        QStringLiteral(R"(create_buffer\(new id wl_buffer[#@]\d+, \d+, (\d+), (\d+),)"));
    // Later matches overwrite earlier ones, so the sample line above gives 1068 x 795 if it comes
    // last. With no match, as after an untraced start, the size stays invalid (-1 x -1).
    QSize last;
    QRegularExpressionMatchIterator it = created.globalMatch(output());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        last = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return last;
}

bool WaylandProgram::start(
    const QMap<QString, QByteArray>& filesInFolder, bool traced, QString* error)
{
    QProcessEnvironment environment = m_session.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    if (traced)
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    // Inserted last, so an extra variable replaces a platform or debug value set above.
    for (auto it = m_extraEnvironment.begin(); it != m_extraEnvironment.end(); ++it)
        environment.insert(it.key(), it.value());
    if (!m_process.start(filesInFolder, environment, error))
        return false;
    // An id of 0 means that no window matches yet; the wait relies on main() returning an empty
    // view until then.
    if (!waitUntil([this] { return main().id != 0; }, 30000)) {
        *error
            = QStringLiteral("sway never showed the main window (program %1); it said: %2")
                  .arg(running() ? QStringLiteral("running") : QStringLiteral("ended"), output());
        return false;
    }
    return true;
}

SwayView WaylandProgram::main() const
{
    for (const SwayView& view : m_session.views()) {
        if (view.pid == pid() && view.name == QStringLiteral("Brevanta"))
            return view;
    }
    return {};
}

QList<SwayView> WaylandProgram::others() const
{
    QList<SwayView> others;
    for (const SwayView& view : m_session.views()) {
        if (view.pid == pid() && view.name != QStringLiteral("Brevanta"))
            others << view;
    }
    return others;
}

QPoint WaylandProgram::onScreen(QPointF logical) const
{
    const qreal scale = m_session.scale();
    const QPointF at = QPointF(main().client.topLeft()) + logical;
    // Floor picks the pixel that contains the point: at scale 1.5, a client corner at x = 10 and a
    // logical x of 5 give 22.5, so pixel 22.
    return QPoint(int(std::floor(at.x() * scale)), int(std::floor(at.y() * scale)));
}

bool WaylandProgram::click(QPointF at, int button) const
{
    return m_session.pointer(WaylandSession::pointerTo(onScreen(at))
        + QStringList { QStringLiteral("click"), QString::number(button) });
}

bool WaylandProgram::doubleClick(QPointF at) const
{
    // The events carry the times they were sent at, which is what the program compares.
    return m_session.pointer(WaylandSession::pointerTo(onScreen(at))
        + QStringList { QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("wait"),
            QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1") });
}

bool WaylandProgram::drag(QPointF from, const QList<QPointF>& path, int button) const
{
    QStringList commands = WaylandSession::pointerTo(onScreen(from));
    commands << QStringLiteral("down") << QString::number(button);
    // Every point is converted before any input is sent, so the path does not follow a window that
    // moves during the drag.
    for (QPointF point : path)
        commands << WaylandSession::pointerTo(onScreen(point));
    commands << QStringLiteral("up") << QString::number(button);
    return m_session.pointer(commands);
}

bool WaylandProgram::park() const
{
    return m_session.pointer(WaylandSession::pointerTo(QPoint(0, 0)));
}

QImage WaylandProgram::shot() const
{
    return m_session.grab(main().client);
}
