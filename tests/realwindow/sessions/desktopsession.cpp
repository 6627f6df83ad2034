/*
 * Carries the defaults a concrete session falls back on, and the handling of the one program under
 * test. Requests a desktop may not support answer false or empty here, while the placement steps
 * answer true because there is nothing to do. launch() fills m_process, the queries below it read
 * that process, and stopProgram() drops it, after which they answer false or empty.
 */
#include "desktopsession.h"

#include "polling.h"

#include <QtGlobal>

// What a desktop does not offer is refused, as its facts say; the program is a process of ours.

qreal DesktopSession::requestedScale()
{
    const QString given = qEnvironmentVariable("BREVANTA_SESSION_SCALE");
    // Unset and empty both give 1; "1.5" gives 1.5.
    return given.isEmpty() ? 1.0 : given.toDouble();
}

bool DesktopSession::setScale(qreal)
{
    return false;
}

bool DesktopSession::setMode(QSize, qreal)
{
    return false;
}

QSize DesktopSession::mode() const
{
    return QSize();
}

bool DesktopSession::moveToOutputAt(std::optional<qreal>)
{
    return false;
}

bool DesktopSession::addOutputAt(qreal)
{
    return false;
}

bool DesktopSession::bringWindowOnScreen()
{
    // True rather than false: a desktop that keeps the window in place itself has already met the
    // request.
    return true;
}

bool DesktopSession::placeOnWholeDevicePixels()
{
    return true;
}

bool DesktopSession::cornerOnWholeDevicePixel() const
{
    return true;
}

QSize DesktopSession::lastBufferSize() const
{
    return QSize();
}

std::optional<QPoint> DesktopSession::windowMenuAskedAt() const
{
    return std::nullopt;
}

QList<TitleButton> DesktopSession::titleBarButtons(const DesktopWindow&) const
{
    return {};
}

bool DesktopSession::restore()
{
    return false;
}

bool DesktopSession::undoAttempt(const QString&)
{
    return false;
}

QStringList DesktopSession::windowMenuActions() const
{
    return {};
}

bool DesktopSession::chooseFromWindowMenu(const QString&)
{
    return false;
}

bool DesktopSession::slowDesktopReads(bool)
{
    return false;
}

WindowOffers DesktopSession::offers() const
{
    return {};
}

bool DesktopSession::launch(const ProgramStart& how, QProcessEnvironment environment,
    const QString& platform, const std::function<bool()>& shown, const QString& desktop,
    QString* error)
{
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Inserted after the platform, so an entry of the same name in how.environment wins, even
    // QT_QPA_PLATFORM.
    for (auto it = how.environment.begin(); it != how.environment.end(); ++it)
        environment.insert(it.key(), it.value());
    m_process = std::make_unique<ProgramProcess>();
    if (!m_process->start(how.filesInFolder, environment, error))
        return false;
    if (!waitUntil(shown, 30000)) {
        *error = QStringLiteral("%1 never showed the main window (program %2); it said: %3")
                     .arg(desktop,
                         programRunning() ? QStringLiteral("running") : QStringLiteral("ended"),
                         programOutput());
        // m_process is kept on this path, so the output and stacks stay readable until
        // stopProgram() or the next launch().
        return false;
    }
    return true;
}

void DesktopSession::stopProgram()
{
    // Read the output and folder before this; resetting an empty pointer does nothing.
    m_process.reset();
}

bool DesktopSession::programRunning() const
{
    return m_process && m_process->running();
}

bool DesktopSession::waitForExit(int timeoutMs, int* exitCode)
{
    // With no program this is false at once and *exitCode stays untouched.
    return m_process && m_process->waitForExit(timeoutMs, exitCode);
}

QString DesktopSession::programFolder() const
{
    return m_process ? m_process->folder() : QString();
}

QString DesktopSession::programOutput() const
{
    return m_process ? m_process->output() : QString();
}

QString DesktopSession::programStacks() const
{
    return m_process ? m_process->stacks() : QString();
}
