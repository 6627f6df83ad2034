/*
 * Runs the program as a Wayland client of a KWin session and drives it from outside. start()
 * launches the process and polls until KWin lists its main window. After that, window lookups ask
 * KWin afresh, and input and screenshots go through the session once window coordinates are turned
 * into the output's.
 */
#include "kwinprogram.h"

#include "polling.h"

// The session is held by reference: it must outlive this object and be started before start() is
// called.
KWinProgram::KWinProgram(const KWinSession& session)
    : m_session(session)
{
}

bool KWinProgram::start(const QMap<QString, QByteArray>& filesInFolder, QString* error)
{
    QProcessEnvironment environment = m_session.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    if (!m_process.start(filesInFolder, environment, error))
        return false;
    // An empty id is main()'s way of saying that KWin lists no such window yet.
    if (!waitUntil([this] { return !main().id.isEmpty(); }, 30000)) {
        *error
            = QStringLiteral("KWin never showed the main window (program %1); it said: %2")
                  .arg(running() ? QStringLiteral("running") : QStringLiteral("ended"), output());
        return false;
    }
    return true;
}

KWinView KWinProgram::main() const
{
    for (const KWinView& view : m_session.views()) {
        // The pid keeps other programs' windows out; the exact caption tells the main window from
        // the program's others.
        if (view.pid == pid() && view.caption == QStringLiteral("Brevanta"))
            return view;
    }
    return {};
}

QList<KWinView> KWinProgram::others() const
{
    QList<KWinView> others;
    for (const KWinView& view : m_session.views()) {
        if (view.pid == pid() && view.caption != QStringLiteral("Brevanta"))
            others << view;
    }
    return others;
}

QPointF KWinProgram::onScreen(QPointF logical) const
{
    return QPointF(main().client.topLeft()) + logical;
}

bool KWinProgram::click(QPointF at, int button) const
{
    return m_session.input(KWinSession::pointerTo(onScreen(at))
        + QStringList { QStringLiteral("click"), QString::number(button) });
}

bool KWinProgram::doubleClick(QPointF at) const
{
    return m_session.input(KWinSession::pointerTo(onScreen(at))
        + QStringList { QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("wait"),
            QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1") });
}

bool KWinProgram::drag(QPointF from, const QList<QPointF>& path, int button) const
{
    // Read once, so the whole path keeps the origin the window had at the press, even if the drag
    // moves it.
    const QPointF origin = main().client.topLeft();
    QStringList commands = KWinSession::pointerTo(origin + from);
    commands << QStringLiteral("down") << QString::number(button);
    for (QPointF point : path)
        commands << KWinSession::pointerTo(origin + point);
    commands << QStringLiteral("up") << QString::number(button);
    return m_session.input(commands);
}

bool KWinProgram::park() const
{
    // The bottom right corner, which has no action and no window.
    return m_session.input(KWinSession::pointerTo(m_session.output().bottomRight()));
}

QImage KWinProgram::shot() const
{
    return m_session.grab(main().client);
}
