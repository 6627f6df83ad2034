/*
 * Runs a command in a temporary folder filled with the given files, and reads back how it ended
 * and what it printed. Both forms of start() end in the longer one, which writes the files, then
 * sets the environment, folder and output file, and launches last; a failure on the way leaves its
 * reason in the error string. The output file lies in the same folder, so it can be read during
 * the run and after it, as long as the object lives.
 */
#include "programprocess.h"

#include "toolrun.h"

#include <QFile>
#include <QStandardPaths>

ProgramProcess::~ProgramProcess()
{
    // Waits for the killed process to go before the members are destroyed: the process object
    // first, then the folder with its files.
    if (running()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramProcess::start(const QMap<QString, QByteArray>& filesInFolder,
    const QProcessEnvironment& environment, QString* error)
{
    return start(filesInFolder, environment, builtProgram(), {}, error);
}

bool ProgramProcess::start(const QMap<QString, QByteArray>& filesInFolder,
    const QProcessEnvironment& environment, const QString& program, const QStringList& arguments,
    QString* error)
{
    for (auto it = filesInFolder.begin(); it != filesInFolder.end(); ++it) {
        QFile file(m_folder.filePath(it.key()));
        // A short write fails too. Each file is closed at the end of its round, before the program
        // starts.
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) {
            *error = QStringLiteral("cannot write %1").arg(file.fileName());
            return false;
        }
    }
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_folder.path());
    // Into a file: a pipe nobody reads while the test waits could fill up and stall it.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Emptied at launch, so a given file of this name would be lost.
    m_process.setStandardOutputFile(m_folder.filePath(QStringLiteral("output.txt")));
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("%1 did not start: %2").arg(program, m_process.errorString());
        return false;
    }
    return true;
}

// On a timeout the process is left running and the exit code untouched; a crash or a kill gives
// -1.
bool ProgramProcess::waitForExit(int timeoutMs, int* exitCode)
{
    if (running() && !m_process.waitForFinished(timeoutMs))
        return false;
    *exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    return true;
}

QString ProgramProcess::output() const
{
    QFile file(m_folder.filePath(QStringLiteral("output.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString ProgramProcess::stacks() const
{
    if (!running() || QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        return QString();
    bool ok = false;
    QString failure;
    // In batch mode gdb quits after its one command and detaches, so the program, halted
    // meanwhile, runs on.
    const QByteArray text = runTool(QProcessEnvironment::systemEnvironment(), QStringLiteral("gdb"),
        { QStringLiteral("-p"), QString::number(pid()), QStringLiteral("-batch"),
            QStringLiteral("-ex"), QStringLiteral("thread apply all bt") },
        &ok, &failure);
    return ok ? QString::fromLocal8Bit(text) : QString();
}
