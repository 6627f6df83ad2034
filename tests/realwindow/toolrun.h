#ifndef BREVANTA_TESTS_REALWINDOW_TOOLRUN_H
#define BREVANTA_TESTS_REALWINDOW_TOOLRUN_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Long enough for a tool on a loaded machine; a tool that hangs does not stall the suite.
constexpr int toolTimeoutMs = 15000;

// Ends a process that is still running: asks it first, then kills it.
void finish(QProcess& process);

// Runs a desktop's tool to its end in that environment and returns what it printed; *ok tells
// whether it succeeded. On failure *failure says what the tool said.
QByteArray runTool(const QProcessEnvironment& environment, const QString& tool,
    const QStringList& arguments, bool* ok, QString* failure);

#endif // BREVANTA_TESTS_REALWINDOW_TOOLRUN_H
