#ifndef BREVANTA_TESTS_REALWINDOW_PROGRAMPROCESS_H
#define BREVANTA_TESTS_REALWINDOW_PROGRAMPROCESS_H

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built program as a process, started the way a user starts it: from a folder of its own
// as the current directory, with what it prints kept in a file there. Killed if still running
// when this goes.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Puts the files in its folder (e.g. "02.png" -> its bytes) and starts it there.
    bool start(const QMap<QString, QByteArray>& filesInFolder,
        const QProcessEnvironment& environment, QString* error);
    // The same, with another command than the built program (`wine brevanta.exe`).
    bool start(const QMap<QString, QByteArray>& filesInFolder,
        const QProcessEnvironment& environment, const QString& program,
        const QStringList& arguments, QString* error);
    // The built program.
    static QString builtProgram() { return QStringLiteral(BREVANTA_PROGRAM); }

    qint64 pid() const { return m_process.processId(); }
    QString folder() const { return m_folder.path(); }
    bool waitForExit(int timeoutMs, int* exitCode);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QString output() const; // what it printed
    // Its threads' stacks as gdb reads them while it runs: whether it hangs, and where. Empty
    // where gdb is not installed or cannot read them.
    QString stacks() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

#endif // BREVANTA_TESTS_REALWINDOW_PROGRAMPROCESS_H
