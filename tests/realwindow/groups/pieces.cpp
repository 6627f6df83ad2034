// The pieces: pawns dragged with every button, off every edge and back; walls added, stacked,
// dragged and turned.

#include "groups.h"
#include "sharedrows.h"

#include <QtTest>

namespace {

// The rows that let go past the window's corners, which need room on the screen around it.
bool pastACorner()
{
    const QByteArray row(QTest::currentDataTag());
    return row == "let go past the lower right corner"
        || row == "let go over the title bar, up and left";
}

} // namespace

void BehaviourGroups::pawnFollowsTheMouse_data()
{
    addPawnFollowsTheMouseRows();
}

void BehaviourGroups::pawnFollowsTheMouse()
{
    if (widerRow())
        NEEDS(m_facts.widerRows);
    SceneModel scene;
    STARTED(launch(&scene));
    const PawnDrag drag = pawnFollowsTheMouseRow(scene);
    SENT(this->drag(drag.from, drag.path, drag.button));
    scene.moveTo(drag.pawn, drag.landsAt);
    SHOWS(scene);
}

void BehaviourGroups::pawnDraggedOffTheWindow_data()
{
    const QPoint far = m_facts.farOutside;
    addPawnDraggedOffTheWindowRows({ { far.x(), 228 }, far, { 300, 400 } });
    // Past the corners, where the screen reaches far enough beyond the window.
    QTest::newRow("let go past the lower right corner")
        << QList<QPoint> { { 760, 600 } } << QPoint(659, 478);
    QTest::newRow("let go over the title bar, up and left")
        << QList<QPoint> { { -40, -15 } } << QPoint(0, 0);
}

void BehaviourGroups::pawnDraggedOffTheWindow()
{
    if (widerRow())
        NEEDS(m_facts.widerRows);
    if (pastACorner())
        NEEDS(m_facts.roomPastTheCorners);
    SceneModel scene;
    STARTED(launch(&scene));
    const PawnDrag drag = pawnDraggedOffTheWindowRow(scene);
    SENT(this->drag(drag.from, drag.path, drag.button));
    scene.moveTo(drag.pawn, drag.landsAt);
    SHOWS(scene);
}

void BehaviourGroups::fiveWallsStackAndEachDragTakesTheTopOne()
{
    SceneModel scene;
    STARTED(launch(&scene));
    const QPoint place = newWallPlace();
    const QImage wall = wallPicture(scene);
    // Five clicks in a row, as quick as a user's.
    QList<PointerStep> clicks { { PointerStep::Move, m_session.onScreen(Press::addWall) } };
    for (int i = 0; i < 5; ++i) {
        clicks.append({ PointerStep::Press, {}, 1 });
        clicks.append({ PointerStep::Release, {}, 1 });
        clicks.append({ PointerStep::Wait, {}, 1, 120 });
    }
    SENT(m_session.pointer(clicks));
    QList<int> walls;
    for (int i = 0; i < 5; ++i)
        walls << scene.add(wall, place);
    SHOWS(scene);

    // Each drag takes the top one away; the others stay until the last has gone.
    const QPoint grab = place + QPoint(40, 5);
    for (int i = 0; i < 5; ++i) {
        const QPoint to(150, 60 + 40 * i);
        SENT(drag(grab, { to }));
        scene.moveTo(walls[4 - i], place + to - grab);
        SHOWS(scene);
    }
}

void BehaviourGroups::doubleClickTurnsAWall_data()
{
    addWallPictureRows();
}

void BehaviourGroups::doubleClickTurnsAWall()
{
    QFETCH(Files, files);
    SceneModel scene;
    STARTED(launch(&scene, files));
    const QString folder = m_session.programFolder();
    const QPoint place = newWallPlace();
    SENT(click(Press::addWall));
    const int wall = scene.add(wallPicture(scene), place);
    SHOWS(scene);

    // About a fixed point: horizontal at L,T turns vertical at L+40,T-40, and back.
    SENT(doubleClick(place + QPoint(40, 5)));
    scene.replace(wall,
        scene.picture(folderOrShipped(folder, files, QStringLiteral("02.png")), { 10, 80 }),
        place + QPoint(40, -40));
    SHOWS(scene);

    SENT(doubleClick(place + QPoint(45, 0)));
    scene.replace(wall,
        scene.picture(folderOrShipped(folder, files, QStringLiteral("01.png")), Layout::wall),
        place);
    SHOWS(scene);
}
