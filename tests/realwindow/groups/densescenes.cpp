// Densities the program is started at (where the desktop sets the density per program): every
// picture sharper than the 96-dpi window blown up. And the README's pictures, made from the
// real program.

#include "groups.h"
#include "imagemeasures.h"
#include "polling.h"
#include "testpictures.h"

#include <QDir>
#include <QtTest>

void BehaviourGroups::picturesAreSharpOnDenseScreens_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<double>("rulesLeastRatio");
    // At each density the desktop starts the program at (125%, 150%, 200%), each with the gain
    // in detail the rules can show there.
    // The rules are drawn from their rendering at twice the resolution at every density above
    // 96 dpi. Below 200% it is scaled down, which softens it, while the 96-dpi shot blown up
    // by a smaller factor loses less of its own detail: the gain to expect is smaller there
    // (2.2 and 3.1 measured at 125% and 150%, 9.6 at 200%, against 1.0 for the 96-dpi picture
    // blown up).
    const QMap<qreal, double> rulesGain { { 1.25, 1.6 }, { 1.5, 2.0 }, { 2.0, 1.3 } };
    for (const qreal density : m_facts.densitiesToStartAt) {
        QTest::newRow(qPrintable(QStringLiteral("%1%").arg(qRound(density * 100))))
            << density << rulesGain.value(density, 1.3);
    }
}

void BehaviourGroups::picturesAreSharpOnDenseScreens()
{
    NEEDS(m_facts.densityPerProgram);
    QFETCH(qreal, scale);
    QFETCH(double, rulesLeastRatio);
    if (m_plain.board.isNull())
        QVERIFY2(denseScene(1, &m_plain), qPrintable(m_why));
    DenseScene dense;
    QVERIFY2(denseScene(scale, &dense), qPrintable(m_why));

    // The layout is the same in logical pixels: the window is 712 x 530 of them.
    const QSize device = (QSizeF(Layout::client) * scale).toSize();
    QCOMPARE(dense.board.size(), device);

    // Every picture holds more fine detail than the 96-dpi screenshot blown up to this density,
    // each measured on its own.
    const QImage boardUp = scaledUp(m_plain.board, scale);
    const QImage turnedUp = scaledUp(m_plain.turned, scale);
    const QImage rulesUp = scaledUp(m_plain.rules, scale);
    const QRect boardArea(20, 20, 320, 240);
    const QRect rulesArea(60, 60, 560, 380);
    QList<DetailRegion> regions = {
        { QStringLiteral("board"), dense.board, scaledRect(boardArea, scale), boardUp,
            scaledRect(boardArea, scale), 1.3 },
        { QStringLiteral("built-in wall"), dense.board, dense.wall, boardUp,
            scaledRect(m_plain.wall, scale), 2.0 },
        { QStringLiteral("wall turned with the shipped 02.png"), dense.turned, dense.turnedWall,
            turnedUp, scaledRect(m_plain.turnedWall, scale), 1.3 },
        { QStringLiteral("rules"), dense.rules, scaledRect(rulesArea, scale), rulesUp,
            scaledRect(rulesArea, scale), rulesLeastRatio },
    };
    // A pawn's picture is hardly larger than its place, so the 96-dpi shot of it is already
    // scaled down once: blown up it is blurred twice over. It is measured against the most its
    // 96-dpi pixels can give, the picture scaled straight to the size it is drawn at, and only
    // inside its round foot, where the board does not show through.
    for (const Layout::Pawn& pawn : Layout::pawns) {
        const QString picture = assetPath(QString::fromLatin1(pawn.picture));
        const QRect drawn = fitProportionally(pictureSize(picture), pawn.box);
        const QRect inside(QPoint(12, 12), QSize(28, 28));
        regions.append({ QString::fromLatin1(pawn.picture), dense.board,
            scaledRect(inside.translated(drawn.topLeft()), scale),
            decodedAt(picture, scaledRect(drawn, scale).size()), scaledRect(inside, scale), 1.3 });
    }
    // Every picture is measured before any is judged, so that a failure tells all the figures.
    const QStringList tooBlurred = tooLittleDetail(regions, scale);
    QVERIFY2(tooBlurred.isEmpty(), qPrintable(tooBlurred.join(QStringLiteral("; "))));

    // The board is the photograph decoded at the screen's density, not the 96-dpi one.
    const QRect area = scaledRect(boardArea, scale);
    const QImage photograph = decodedAt(assetPath(QStringLiteral("board.jpg")), dense.boardPicture);
    const double toPhotograph = meanDifference(dense.board, area, photograph, area);
    const double toBlownUp = meanDifference(dense.board, area, boardUp, area);
    const QString measured
        = QStringLiteral("board at %1: mean difference to the photograph at this "
                         "density %2, to the 96-dpi shot blown up %3")
              .arg(scale)
              .arg(toPhotograph, 0, 'f', 2)
              .arg(toBlownUp, 0, 'f', 2);
    qInfo("%s", qPrintable(measured));
    QVERIFY2(toPhotograph < 0.5 && toPhotograph * 2 < toBlownUp, qPrintable(measured));
}

bool BehaviourGroups::denseScene(qreal scale, DenseScene* scene)
{
    m_session.stopProgram();
    ProgramStart how;
    how.density = scale;
    if (!m_session.startProgram(how, &m_why))
        return false;
    // At its size in device pixels, and told the desktop so where it tells sizes.
    const QSize device = (QSizeF(Layout::client) * scale).toSize();
    const std::optional<DesktopWindow> main = m_session.mainWindow();
    const WindowOffers offers = m_session.offers();
    if (!main || main->client.size() != device || offers.minimumSize.value_or(device) != device
        || offers.maximumSize.value_or(device) != device) {
        m_why = QStringLiteral("at %1 the window is %2 x %3 (%4)")
                    .arg(scale)
                    .arg(main ? main->client.width() : 0)
                    .arg(main ? main->client.height() : 0)
                    .arg(offers.detail);
        return false;
    }
    m_session.park();
    // Drawn once the photograph shows, at this density, where nothing stands on it.
    const QString board = assetPath(QStringLiteral("board.jpg"));
    scene->boardPicture
        = scaledRect(fitProportionally(pictureSize(board), Layout::boardBox), scale).size();
    const QImage photograph = decodedAt(board, scene->boardPicture);
    const QRect area = scaledRect(QRect(20, 20, 320, 240), scale);
    QImage shot;
    if (!waitUntil([&] {
            shot = m_session.shot();
            return meanDifference(shot, area, photograph, area) < 2;
        })) {
        keep(QStringLiteral("dense-opening"), shot);
        m_why = QStringLiteral("at %1 the board never showed").arg(scale);
        return false;
    }
    // The next picture is in once the screen has changed and holds still; with `button`, once
    // that button no longer shows the pointer over it; with `covered`, once the change spans
    // that area (a button pressed on a loaded machine can hold still before what it opens).
    auto changed = [&](const QImage& before, QImage* after, QRect button = QRect(),
                       QRect covered = QRect()) {
        QImage previous;
        return waitUntil([&] {
            *after = m_session.shot();
            const Mismatch change = mismatch(*after, before, 0);
            const bool settled = *after == previous && change.pixels > 0
                && (button.isNull() || after->copy(button) == before.copy(button))
                && (covered.isNull() || change.bounds.contains(covered));
            previous = *after;
            return settled;
        });
    };
    QImage withWall;
    if (!click(Press::addWall) || !m_session.park()
        || !changed(shot, &withWall, scaledRect(Layout::addWallButton, scale))) {
        m_why = QStringLiteral("at %1 no wall appeared").arg(scale);
        return false;
    }
    const QRect wall = mismatch(withWall, shot, 0).bounds;
    QImage turned;
    if (!doubleClick(QRectF(wall).center() / scale) || !m_session.park()
        || !changed(withWall, &turned)) {
        m_why = QStringLiteral("at %1 the wall did not turn").arg(scale);
        return false;
    }
    QImage rules;
    const QRect rulesArea
        = scaledRect(QRect(QPoint(), Layout::client).adjusted(60, 60, -60, -60), scale);
    if (!click(Press::showRules) || !m_session.park()
        || !changed(turned, &rules, QRect(), rulesArea)) {
        m_why = QStringLiteral("at %1 the rules did not show").arg(scale);
        return false;
    }
    scene->board = withWall;
    scene->wall = wall;
    scene->turned = turned;
    scene->turnedWall = mismatch(turned, shot, 0).bounds;
    scene->rules = rules;
    m_session.stopProgram();
    return waitUntil([this] { return m_session.desktopEmpty(); });
}

// The README's pictures, made from the real program. Checked on every run; saved into the
// folder named by BREVANTA_SCREENSHOTS_TO when that is set (tests/realwindow/update-screenshots).
void BehaviourGroups::readmeScreenshots()
{
    SceneModel scene;
    STARTED(launch(&scene));
    // A game under way: pawns on the board's cells (45 pixels apart), walls in its grooves.
    auto cell = [](int column, int row) { return QPoint(116 + 45 * column, 54 + 45 * row); };
    const QPoint pawnTo[] = { cell(4, 7), cell(4, 1), cell(1, 4), cell(7, 3) };
    for (int pawn = 0; pawn < 4; ++pawn) {
        const QPoint from = Layout::pawns[pawn].box.topLeft() + QPoint(26, 26);
        SENT(drag(from, { pawnTo[pawn] }));
        scene.moveTo(pawn, scene.position(pawn) + pawnTo[pawn] - from);
    }
    SHOWS(scene);

    const QPoint place = newWallPlace();
    const QImage wall = decodedAt(assetPath(QStringLiteral("wall.png")), Layout::wall);
    const QPoint horizontalWalls[] = { { 188, 117 }, { 323, 342 } };
    for (QPoint to : horizontalWalls) {
        SENT(click(Press::addWall));
        const int added = scene.add(wall, place);
        SENT(drag(place + QPoint(40, 5), { to + QPoint(40, 5) }));
        scene.moveTo(added, to);
        SHOWS(scene);
    }
    SENT(click(Press::addWall));
    const int turned = scene.add(wall, place);
    SENT(doubleClick(place + QPoint(40, 5)));
    const QPoint upright = place + QPoint(40, -40);
    scene.replace(
        turned, decodedAt(shippedWallPicture(QStringLiteral("02.png")), { 10, 80 }), upright);
    SHOWS(scene);
    const QPoint groove(404, 126);
    SENT(drag(upright + QPoint(5, 40), { groove + QPoint(5, 40) }));
    scene.moveTo(turned, groove);
    SHOWS(scene);
    const QRect outer = m_session.mainWindow()->frame;
    const QImage board = m_session.grabScreen().copy(outer);

    SENT(click(Press::showRules));
    SHOWS(rulesOverlay(), ignoring(Layout::client, { Layout::closeRulesButton }));
    const QImage rules = m_session.grabScreen().copy(outer);

    const QString folder = qEnvironmentVariable("BREVANTA_SCREENSHOTS_TO");
    if (folder.isEmpty())
        return;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(board.save(QDir(folder).filePath(QStringLiteral("board.png"))));
    QVERIFY(rules.save(QDir(folder).filePath(QStringLiteral("rules.png"))));
}
