#ifndef BREVANTA_TESTS_REALWINDOW_GROUPS_SCREENWAITS_H
#define BREVANTA_TESTS_REALWINDOW_GROUPS_SCREENWAITS_H

#include "desktopsession.h"
#include "scene.h"

#include <QImage>
#include <QString>

// Waits for what the started program's window shows, on any desktop.

// Until the board and the pawns show and the buttons have their captions; *opening is then
// the opening scene as drawn at that density. On failure the last shot is kept and *why says so.
bool waitForOpening(DesktopSession& session, qreal density, SceneModel* opening, QString* why);

// Until the window shows `expected`, leaving out what `ignored` marks; *lastShot is what it
// showed last. On failure both pictures are kept and *why says how they differ.
bool waitUntilShown(DesktopSession& session, const QImage& expected, const QImage& ignored,
    QImage* lastShot, QString* why);

#endif // BREVANTA_TESTS_REALWINDOW_GROUPS_SCREENWAITS_H
