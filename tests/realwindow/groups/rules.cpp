// The rules laid over the window, and their "X".

#include "groups.h"
#include "imagemeasures.h"

#include <QtTest>

void BehaviourGroups::rulesCoverTheWindowUntilXClosesThem()
{
    SceneModel opening;
    STARTED(launch(&opening));
    SENT(click(Press::showRules));
    const QImage overlay = rulesOverlay(density());
    SHOWS(overlay, rulesIgnoringX());
    // "X" is drawn over the rules: it is neither the rules picture nor the board.
    const QRect x = scaledRect(Layout::closeRulesButton, density());
    QVERIFY(mismatch(m_lastShot.copy(x), overlay.copy(x)).pixels > 0);
    QVERIFY(mismatch(m_lastShot.copy(x), opening.render().copy(x)).pixels > 0);

    // The overlay takes the mouse too: a drag where a pawn stands moves nothing.
    SENT(drag(Layout::pawns[0].box.center(), { QPoint(300, 300) }));
    SHOWS(overlay, rulesIgnoringX());

    SENT(click(Press::closeRules));
    SHOWS(opening);
}
