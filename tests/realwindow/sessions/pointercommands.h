#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_POINTERCOMMANDS_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_POINTERCOMMANDS_H

#include "desktopsession.h"

#include <QStringList>

#include <functional>

// Pointer steps as the input clients of the Wayland sessions take them (wlpointer, kwininput,
// mutterremote.py): "move X Y", "down B", "up B", "wait MS". `move` gives a move's words, in
// the client's own coordinates.
QStringList pointerCommands(
    const QList<PointerStep>& steps, const std::function<QStringList(QPoint device)>& move);

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_POINTERCOMMANDS_H
