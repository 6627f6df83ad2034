#include "testmain.h"

#include "Unit1.h"
#include "rules/rulessheet.h"
#include "toolkit/accessiblecontrol.h"
#include "toolkit/timage.h"
#include "toolkit/tpanel.h"
#include "toolkit/tspeedbutton.h"

#include <QAccessible>

#include <memory>

namespace {

struct Shown {
    QString name;
    QAccessible::Role role;
    QRect box; // in the window's client coordinates
    bool operator==(const Shown&) const = default;
};

char* toString(const Shown& shown)
{
    const QRect& box = shown.box;
    return QTest::toString(QStringLiteral("%1 (role %2) %3,%4 %5x%6")
                               .arg(shown.name)
                               .arg(shown.role)
                               .arg(box.x())
                               .arg(box.y())
                               .arg(box.width())
                               .arg(box.height()));
}

} // namespace

// The board as assistive technology sees it through Qt's accessibility interfaces: what is
// exposed, what is shown and what can be pressed. What it is told as things change needs a
// bridge, which the offscreen platform lacks: tests/accessibility sees that over AT-SPI.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowShowsWhatLiesOnItFromTheTopDown();
    void overlayIsLeftOutUntilShownAndThenCoversThePieces();
    void rulesAreReadLineByLineWhereTheSheetPrintsThem();
    void linesFollowTheTextPrintedInThePicture();
    void pressingAButtonDoesWhatAClickDoes_data();
    void pressingAButtonDoesWhatAClickDoes();
    void buttonUnderTheOverlayCannotBePressed();
    void wallNamesCountTheWallsAndFollowTheirTurns();
    void pointerFindsTheTopmostShownPiece_data();
    void pointerFindsTheTopmostShownPiece();
    void interfacesGoWithTheirControls();

private:
    QWidget* window() const { return m_form->widget(); }
    QAccessibleInterface* windowInterface() const;
    QAccessibleInterface* named(const QString& name) const;
    QAccessibleInterface* overlay() const;
    QList<Shown> shownChildren(QAccessibleInterface* parent) const;
    QRect clientBox(QAccessibleInterface* child) const;
    void press(const QString& name);
    void doubleClick(QPoint at);

    std::unique_ptr<TForm1> m_form;
};

void AccessibilityTest::init()
{
    DragActive = false;
    m_form = std::make_unique<TForm1>();
    Form1 = m_form.get();
    m_form->doCreate();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void AccessibilityTest::cleanup()
{
    m_form.reset();
    Form1 = nullptr;
}

QAccessibleInterface* AccessibilityTest::windowInterface() const
{
    return QAccessible::queryAccessibleInterface(window());
}

// The exposed piece of that name on the window or on the overlay.
QAccessibleInterface* AccessibilityTest::named(const QString& name) const
{
    QList<QAccessibleInterface*> pending { windowInterface() };
    while (!pending.isEmpty()) {
        QAccessibleInterface* at = pending.takeFirst();
        for (int index = 0; index < at->childCount(); ++index) {
            QAccessibleInterface* child = at->child(index);
            if (child->text(QAccessible::Name) == name)
                return child;
            pending.append(child);
        }
    }
    return nullptr;
}

QRect AccessibilityTest::clientBox(QAccessibleInterface* child) const
{
    const QRect box = child->rect();
    return { window()->mapFromGlobal(box.topLeft()), box.size() };
}

QList<Shown> AccessibilityTest::shownChildren(QAccessibleInterface* parent) const
{
    QList<Shown> shown;
    for (int index = 0; index < parent->childCount(); ++index) {
        QAccessibleInterface* child = parent->child(index);
        shown.append({ child->text(QAccessible::Name), child->role(), clientBox(child) });
        // Every child knows its place among its siblings.
        if (parent->indexOfChild(child) != index)
            shown.last().name += QStringLiteral(" (misplaced)");
    }
    return shown;
}

void AccessibilityTest::press(const QString& name)
{
    QAccessibleInterface* button = named(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY(button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click runs from the event loop, as a mouse click's does.
    QCoreApplication::processEvents();
}

void AccessibilityTest::doubleClick(QPoint at)
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
}

QAccessibleInterface* AccessibilityTest::overlay() const
{
    QAccessibleInterface* top = windowInterface()->child(0);
    return top && top->role() == QAccessible::Pane ? top : nullptr;
}

// The window is named by its caption; what lies on it comes from the top down, so that a
// screen reader walking the children finds the topmost piece first: the pawns from the top of
// the stacking order, the buttons, the board last. The wall template and the hidden overlay
// are not there; the overlay, once shown, comes first with "X", the rules' lines and the sheet.
void AccessibilityTest::windowShowsWhatLiesOnItFromTheTopDown()
{
    QAccessibleInterface* form = windowInterface();
    QCOMPARE(form->role(), QAccessible::Window);
    QCOMPARE(form->text(QAccessible::Name), QStringLiteral("Brevanta"));

    const QList<Shown> expected {
        { "Оранжево-коричневая фишка", QAccessible::Graphic, { 615, 305, 53, 52 } },
        { "Жёлтая фишка", QAccessible::Graphic, { 615, 254, 53, 52 } },
        { "Красная фишка", QAccessible::Graphic, { 615, 203, 53, 52 } },
        { "Светлая деревянная фишка", QAccessible::Graphic, { 615, 152, 53, 52 } },
        { "Правила", QAccessible::Button, { 448, 472, 77, 24 } },
        { "Добавить перегородку", QAccessible::Button, { 174, 472, 134, 24 } },
        { "Игровое поле", QAccessible::Graphic, { 0, 0, 713, 537 } },
    };
    QCOMPARE(shownChildren(form), expected);

    // A new wall lies on top of everything on the board.
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    QCOMPARE(form->child(0)->text(QAccessible::Name), QStringLiteral("Перегородка 1, лежит"));
    QCOMPARE(shownChildren(form).mid(1), expected);

    press(QStringLiteral("Правила"));
    QAccessibleInterface* rules = overlay();
    QVERIFY(rules);
    QCOMPARE(rules->parent()->object(), static_cast<QObject*>(window()));
    QCOMPARE(shownChildren(form).mid(1, 1).first().name, QStringLiteral("Перегородка 1, лежит"));
    const QList<Shown> onOverlay = shownChildren(rules);
    const PrintedText printed = rulessheet::printedLines();
    QCOMPARE(onOverlay.size(), qsizetype(printed.size()) + 2);
    QCOMPARE(
        onOverlay.first(), (Shown { "Закрыть правила", QAccessible::Button, { 689, 0, 23, 22 } }));
    QCOMPARE(
        onOverlay.last(), (Shown { "Правила игры", QAccessible::Graphic, { 2, -11, 713, 570 } }));
    for (std::size_t line = 0; line < printed.size(); ++line) {
        QCOMPARE(onOverlay[qsizetype(line) + 1].name, printed[line].text);
        QCOMPARE(onOverlay[qsizetype(line) + 1].role, QAccessible::StaticText);
    }
    QCOMPARE(rules->child(0)->parent()->object(), static_cast<QObject*>(m_form->Panel1->widget()));
    QCOMPARE(rules->child(1)->parent()->object(), static_cast<QObject*>(m_form->Panel1->widget()));

    // Nothing takes the focus, neither the pieces, the buttons nor the lines.
    for (QAccessibleInterface* parent : { form, rules }) {
        for (int index = 0; index < parent->childCount(); ++index)
            QVERIFY(!parent->child(index)->state().focusable);
    }
}

// Hidden, the overlay is not in the tree; shown, it covers every piece, which is still there
// but not on the screen, until "X" takes it away again.
void AccessibilityTest::overlayIsLeftOutUntilShownAndThenCoversThePieces()
{
    QAccessibleInterface* form = windowInterface();
    const int pieces = form->childCount();
    auto covered
        = [](QAccessibleInterface* at) { return !at->state().invisible && at->state().offscreen; };
    auto showing
        = [](QAccessibleInterface* at) { return !at->state().invisible && !at->state().offscreen; };

    QVERIFY(!overlay());
    QVERIFY(!named("Правила игры"));
    QVERIFY(!named("Закрыть правила"));
    for (int index = 0; index < pieces; ++index)
        QVERIFY2(
            showing(form->child(index)), qPrintable(form->child(index)->text(QAccessible::Name)));

    press(QStringLiteral("Правила"));
    QCOMPARE(form->childCount(), pieces + 1);
    QAccessibleInterface* rules = overlay();
    QVERIFY(rules && showing(rules));
    for (int index = 0; index < rules->childCount(); ++index)
        QVERIFY2(
            showing(rules->child(index)), qPrintable(rules->child(index)->text(QAccessible::Name)));
    for (int index = 1; index <= pieces; ++index)
        QVERIFY2(
            covered(form->child(index)), qPrintable(form->child(index)->text(QAccessible::Name)));

    press(QStringLiteral("Закрыть правила"));
    QVERIFY(!overlay());
    QCOMPARE(form->childCount(), pieces);
    for (int index = 0; index < pieces; ++index)
        QVERIFY(showing(form->child(index)));
}

// Each line of the rules is text where the sheet is drawn: its box is the sheet's, moved to
// where the picture is centred on the overlay, its characters lie across it in order, and the
// point in a character's box is that character.
void AccessibilityTest::rulesAreReadLineByLineWhereTheSheetPrintsThem()
{
    press(QStringLiteral("Правила"));
    QAccessibleInterface* rules = overlay();
    QVERIFY(rules);
    const PrintedText printed = rulessheet::printedLines();
    // The 700 x 553 sheet is drawn centred in its 713 x 570 box at (2, -11) of the panel.
    const QPointF sheet(2 + (713 - 700) / 2, -11 + (570 - 553) / 2);
    const QRect panel(0, 0, 712, 530);
    for (std::size_t index = 0; index < printed.size(); ++index) {
        QAccessibleInterface* line = rules->child(int(index) + 1);
        const QString& text = printed[index].text;
        QAccessibleTextInterface* reading = line->textInterface();
        QVERIFY2(reading, qPrintable(text));
        QCOMPARE(reading->text(0, -1), text);
        QCOMPARE(reading->characterCount(), text.size());
        const QRect box = clientBox(line);
        QCOMPARE(box, (printed[index].box.translated(sheet) & QRectF(panel)).toAlignedRect());

        int left = box.left();
        for (int offset = 0; offset < reading->characterCount(); ++offset) {
            const QRect character = reading->characterRect(offset);
            const QRect inWindow(window()->mapFromGlobal(character.topLeft()), character.size());
            QVERIFY2(inWindow.left() >= left - 1 && box.contains(inWindow.center()),
                qPrintable(QStringLiteral("%1 at %2").arg(text).arg(offset)));
            left = inWindow.left();
            if (character.width() > 2)
                QCOMPARE(reading->offsetAtPoint(character.center()), offset);
        }
        int start = -1;
        int end = -1;
        QCOMPARE(reading->textAtOffset(0, QAccessible::LineBoundary, &start, &end), text);
        QCOMPARE((QList<int> { start, end }), (QList<int> { 0, int(text.size()) }));
    }
    // Outside its line a point is no character of it.
    QCOMPARE(
        rules->child(1)->textInterface()->offsetAtPoint(window()->mapToGlobal(QPoint(2, 300))), -1);
}

// The lines are made afresh when the picture's text changes; the former ones are gone.
void AccessibilityTest::linesFollowTheTextPrintedInThePicture()
{
    press(QStringLiteral("Правила"));
    QAccessibleInterface* rules = overlay();
    const QAccessible::Id former = QAccessible::uniqueId(rules->child(1));
    m_form->Image6->setPrintedText([] {
        return PrintedText { { QStringLiteral("Одна строка"), { 10, 20, 100, 14 },
            rulessheet::bodyFont() } };
    });
    QVERIFY(!QAccessible::accessibleInterface(former));
    QCOMPARE(rules->childCount(), 3);
    QCOMPARE(rules->child(1)->text(QAccessible::Name), QStringLiteral("Одна строка"));
    QCOMPARE(clientBox(rules->child(1)), QRect(18, 17, 100, 14));
}

void AccessibilityTest::pressingAButtonDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("overlayShownFirst");
    QTest::addColumn<int>("wallsAfter");
    QTest::addColumn<bool>("overlayShownAfter");

    QTest::newRow("add a wall") << "Добавить перегородку" << false << 1 << false;
    QTest::newRow("show the rules") << "Правила" << false << 0 << true;
    QTest::newRow("close the rules") << "Закрыть правила" << true << 0 << false;
}

void AccessibilityTest::pressingAButtonDoesWhatAClickDoes()
{
    QFETCH(QString, button);
    QFETCH(bool, overlayShownFirst);
    QFETCH(int, wallsAfter);
    QFETCH(bool, overlayShownAfter);

    if (overlayShownFirst)
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(486, 484));
    QCOMPARE(m_form->Panel1->visible(), overlayShownFirst);
    const int controls = int(m_form->controls().size());
    QCOMPARE(named(button)->actionInterface()->actionNames(),
        QStringList { QAccessibleActionInterface::pressAction() });

    press(button);
    QCOMPARE(int(m_form->controls().size()) - controls, wallsAfter);
    QCOMPARE(m_form->Panel1->visible(), overlayShownAfter);
    QVERIFY(!DragActive);
    // A press is no mouse: no button is left held down or lit up.
    for (TSpeedButton* flat : { m_form->SpeedButton1, m_form->SpeedButton2, m_form->SpeedButton3 })
        QVERIFY(!flat->down() && !flat->hot());
}

// A click cannot reach a button under the overlay or on the hidden one, nor can a press.
void AccessibilityTest::buttonUnderTheOverlayCannotBePressed()
{
    QAccessibleActionInterface* close
        = AccessibleControl::of(m_form->SpeedButton3)->actionInterface();
    QVERIFY(close->actionNames().isEmpty());
    close->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QVERIFY(!m_form->Panel1->visible());

    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(486, 484));
    QVERIFY(m_form->Panel1->visible());
    const size_t controls = m_form->controls().size();
    QAccessibleActionInterface* addWall
        = named(QStringLiteral("Добавить перегородку"))->actionInterface();
    QVERIFY(addWall->actionNames().isEmpty());
    addWall->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(m_form->controls().size(), controls);

    // Pressed while it could be, covered before the click ran: nothing happens either.
    QTest::mouseClick(m_form->Panel1->widget(), Qt::LeftButton, {}, QPoint(700, 11));
    QVERIFY(!addWall->actionNames().isEmpty());
    addWall->doAction(QAccessibleActionInterface::pressAction());
    m_form->SpeedButton2Click(m_form->SpeedButton2);
    QCoreApplication::processEvents();
    QCOMPARE(m_form->controls().size(), controls);
}

void AccessibilityTest::wallNamesCountTheWallsAndFollowTheirTurns()
{
    for (int wall = 0; wall < 3; ++wall)
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    QVERIFY(named(QStringLiteral("Перегородка 1, лежит")));
    QVERIFY(named(QStringLiteral("Перегородка 2, лежит")));
    QAccessibleInterface* third = named(QStringLiteral("Перегородка 3, лежит"));
    QVERIFY(third);
    QCOMPARE(third->role(), QAccessible::Graphic);
    // The topmost wall of the three is the last one added.
    const QRect box = m_form->controls().back()->boundsRect();
    QCOMPARE(clientBox(third), box);

    doubleClick(box.center());
    QCOMPARE(third->text(QAccessible::Name), QStringLiteral("Перегородка 3, стоит"));
    QCOMPARE(clientBox(third).size(), QSize(10, 80));
    doubleClick(clientBox(third).center());
    QCOMPARE(third->text(QAccessible::Name), QStringLiteral("Перегородка 3, лежит"));
    QCOMPARE(clientBox(third), box);
}

void AccessibilityTest::pointerFindsTheTopmostShownPiece_data()
{
    QTest::addColumn<bool>("overlayShown");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("found");

    QTest::newRow("pawn") << false << QPoint(641, 178) << "Светлая деревянная фишка";
    QTest::newRow("button") << false << QPoint(240, 484) << "Добавить перегородку";
    QTest::newRow("wall over the board") << false << QPoint(396, 270) << "Перегородка 1, лежит";
    QTest::newRow("board") << false << QPoint(100, 100) << "Игровое поле";
    QTest::newRow("overlay over a pawn") << true << QPoint(641, 178) << "Правила игры";
    QTest::newRow("overlay over a button") << true << QPoint(240, 484) << "Правила игры";
    QTest::newRow("close button") << true << QPoint(700, 11) << "Закрыть правила";
    QTest::newRow("the rules' title") << true << QPoint(356, 24) << "БРЕВАНТА";
    QTest::newRow("a line of the rules")
        << true << QPoint(60, 70) << "Цель игры. Каждый ведёт свою";
    QTest::newRow("a caption") << true << QPoint(92, 411) << "1 Расстановка";
}

// Shown, and its box holds the point.
static bool shownAt(QAccessibleInterface* at, QPoint global)
{
    return !at->state().invisible && !at->state().offscreen && at->rect().contains(global);
}

// What a screen reader finds that walks the children in order, taking the first shown one
// that holds the point and going down only into those with children.
static QAccessibleInterface* walkedTo(QAccessibleInterface* at, QPoint global)
{
    if (!shownAt(at, global))
        return nullptr;
    if (at->childCount() == 0)
        return at;
    for (int index = 0; index < at->childCount(); ++index) {
        if (QAccessibleInterface* found = walkedTo(at->child(index), global))
            return found;
    }
    return nullptr;
}

void AccessibilityTest::pointerFindsTheTopmostShownPiece()
{
    QFETCH(bool, overlayShown);
    QFETCH(QPoint, at);
    QFETCH(QString, found);

    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    if (overlayShown)
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(486, 484));
    QAccessibleInterface* hit = windowInterface();
    const QPoint global = window()->mapToGlobal(at);
    // Down through the windows to the piece, as a screen reader asks the toolkit.
    while (QAccessibleInterface* inner = hit->childAt(global.x(), global.y()))
        hit = inner;
    QCOMPARE(hit->text(QAccessible::Name), found);
    QAccessibleInterface* walked = walkedTo(windowInterface(), global);
    QVERIFY(walked);
    QCOMPARE(walked->text(QAccessible::Name), found);
}

// An interface handed out lives as long as its control, and no longer; a line as long as its
// picture.
void AccessibilityTest::interfacesGoWithTheirControls()
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(486, 484));
    QList<QAccessible::Id> ids;
    for (const QString& name : { QStringLiteral("Перегородка 1, лежит"), QStringLiteral("Правила"),
             QStringLiteral("Закрыть правила"), QStringLiteral("БРЕВАНТА") }) {
        QAccessibleInterface* piece = named(name);
        QVERIFY(piece && piece->isValid());
        ids.append(QAccessible::uniqueId(piece));
    }
    m_form.reset();
    Form1 = nullptr;
    for (QAccessible::Id id : std::as_const(ids))
        QVERIFY(!QAccessible::accessibleInterface(id));
}

BREVANTA_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
