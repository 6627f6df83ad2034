/*
 * Runs external programs synchronously with bounded waits: a tool that outlasts toolTimeoutMs is
 * ended through finish, which can block for up to six seconds more.
 */
#include "toolrun.h"

void finish(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

QByteArray runTool(const QProcessEnvironment& environment, const QString& tool,
    const QStringList& arguments, bool* ok, QString* failure)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // Also false when the tool could not be started; finish then finds nothing running and returns
    // at once.
    const bool finished = process.waitForFinished(toolTimeoutMs);
    if (!finished)
        finish(process);
    const bool succeeded
        = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // failure must point to a string, while ok may be null.
    if (!succeeded) {
        *failure = QStringLiteral("%1 %2 failed: %3")
                       .arg(tool, arguments.join(QLatin1Char(' ')),
                           QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    if (ok)
        *ok = succeeded;
    return process.readAllStandardOutput();
}
