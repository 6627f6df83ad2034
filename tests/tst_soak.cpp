#include "testmain.h"

#include "Unit1.h"
#include "errorboxwatch.h"
#include "memorystatus.h"
#include "toolkit/timage.h"
#include "toolkit/tpanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

// A long evening at the board: thousands of walls and a hundred thousand random presses, moves,
// releases and double-clicks with every button. Nothing may be lost and memory must level off.
// BREVANTA_SOAK_SCALE shrinks the session for slow builds (the sanitizer build runs a tenth).
class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void longSessionLosesNoPieceAndLevelsOffInMemory();

private:
    QWidget* window() const { return Form1->widget(); }
    const QList<TControl*>& pieces();
    QPoint somewhereOn(const TControl* piece);
    QPoint anywhere(int margin);
    Qt::MouseButton anyButton();
    void playOneStep();
    void checkEveryPieceIsReachable(const char* when);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
    QRandomGenerator m_random { 20240611 };
    QList<TControl*> m_pieces; // found again whenever the form's controls change
    size_t m_controlsSeen = 0;
};

namespace {

double soakScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("BREVANTA_SOAK_SCALE").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

} // namespace

void SoakTest::initTestCase()
{
    // The turned wall's pictures, in the current folder as a player would have them.
    m_previousFolder = QDir::currentPath();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    for (const auto& [name, size] :
        { std::pair { "01.png", QSize(337, 42) }, std::pair { "02.png", QSize(42, 337) } }) {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(QColor(140, 90, 40, 230));
        QVERIFY(picture.save(QString::fromLatin1(name), "png"));
    }

    // Made as the program makes it: the application object owns the form and releases it,
    // walls and all, at exit, where the sanitizer build looks for leaks.
    Application->createForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    DragActive = false;
}

void SoakTest::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

const QList<TControl*>& SoakTest::pieces()
{
    if (Form1->controls().size() != m_controlsSeen) {
        m_controlsSeen = Form1->controls().size();
        m_pieces.clear();
        for (TControl* control : Form1->controls()) {
            auto* image = dynamic_cast<TImage*>(control);
            if (image && image->OnMouseDown)
                m_pieces << image;
        }
    }
    return m_pieces;
}

QPoint SoakTest::somewhereOn(const TControl* piece)
{
    const QRect box = piece->boundsRect().intersected(window()->rect());
    if (box.isEmpty())
        return anywhere(0);
    return QPoint(box.left() + int(m_random.bounded(box.width())),
        box.top() + int(m_random.bounded(box.height())));
}

// A point in the window, or as far as margin beyond it on every side.
QPoint SoakTest::anywhere(int margin)
{
    return QPoint(int(m_random.bounded(-margin, window()->width() + margin)),
        int(m_random.bounded(-margin, window()->height() + margin)));
}

Qt::MouseButton SoakTest::anyButton()
{
    static constexpr Qt::MouseButton buttons[]
        = { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
    return buttons[m_random.bounded(3)];
}

void SoakTest::playOneStep()
{
    // Someone who opens the rules closes them again with "X".
    if (Form1->Panel1->visible()) {
        QTest::mouseClick(Form1->Panel1->widget(), Qt::LeftButton, {}, QPoint(700, 10));
        return;
    }
    const QList<TControl*>& all = pieces();
    const TControl* piece = all[m_random.bounded(int(all.size()))];
    const quint32 roll = m_random.bounded(100);
    if (roll < 30) {
        QTest::mousePress(window(), anyButton(), {}, roll < 25 ? somewhereOn(piece) : anywhere(0));
    } else if (roll < 70) {
        QTest::mouseMove(window(), anywhere(400));
    } else if (roll < 90) {
        QTest::mouseRelease(window(), anyButton(), {}, anywhere(400));
    } else {
        const QPoint at = somewhereOn(piece);
        const Qt::MouseButton button = anyButton();
        QTest::mouseClick(window(), button, {}, at);
        QTest::mouseDClick(window(), button, {}, at);
        QTest::mouseRelease(window(), button, {}, at);
    }
}

void SoakTest::checkEveryPieceIsReachable(const char* when)
{
    const QRect client(0, 0, Form1->clientWidth(), Form1->clientHeight());
    for (const TControl* piece : pieces()) {
        QVERIFY2(piece->boundsRect().intersects(client),
            qPrintable(QStringLiteral("%1: a piece at %2, %3 (%4 x %5) is out of reach")
                           .arg(QLatin1String(when))
                           .arg(piece->left())
                           .arg(piece->top())
                           .arg(piece->width())
                           .arg(piece->height())));
    }
}

void SoakTest::longSessionLosesNoPieceAndLevelsOffInMemory()
{
    const int walls = qMax(100, int(10000 * soakScale()));
    const int steps = qMax(1000, int(100000 * soakScale()));
    ErrorBoxWatch watch;
    QCoreApplication::processEvents();
    const qint64 inUseAtStart = memorystatus::inUseMiB();

    QElapsedTimer clock;
    clock.start();
    const int piecesBefore = int(pieces().size());
    for (int i = 0; i < walls; ++i)
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    QCOMPARE(int(pieces().size()), piecesBefore + walls);
    QCoreApplication::processEvents();
    const qint64 inUseWithWalls = memorystatus::inUseMiB();
    const qint64 wallsTook = clock.restart();

    for (int step = 0; step < steps; ++step) {
        playOneStep();
        if (step % 10000 == 9999) {
            // Between drags every piece must be where a player can reach it.
            for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
                QTest::mouseRelease(window(), button, {}, anywhere(400));
            checkEveryPieceIsReachable("between drags");
        }
    }
    for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
        QTest::mouseRelease(window(), button, {}, anywhere(400));
    QCoreApplication::processEvents();
    QVERIFY(!DragActive);
    QVERIFY(watch.boxes().isEmpty());
    // Walls are only ever added, by presses that land on the button.
    QVERIFY(int(pieces().size()) >= piecesBefore + walls);
    checkEveryPieceIsReachable("at the end");
    // The session really played: walls were dragged off their spot and turned.
    const QRect newWallSpot(Form1->width() / 2, Form1->height() / 2, 80, 10);
    int moved = 0;
    int upright = 0;
    for (const TControl* piece : pieces()) {
        moved += piece->height() <= 10 && piece->boundsRect() != newWallSpot ? 1 : 0;
        upright += piece->width() == 10 && piece->height() == 80 ? 1 : 0;
    }
    QVERIFY2(moved > 0 && upright > 0,
        qPrintable(QStringLiteral("%1 moved, %2 upright").arg(moved).arg(upright)));

    const qint64 inUseAtEnd = memorystatus::inUseMiB();
    qInfo("%d walls (%d moved, %d upright) in %lld ms, %d steps in %lld ms; in use %lld MiB at "
          "start, %lld with the "
          "walls, %lld at the end; peak resident %lld MiB",
        int(pieces().size()) - piecesBefore, moved, upright, wallsTook, steps,
        qint64(clock.elapsed()), inUseAtStart, inUseWithWalls, inUseAtEnd, memorystatus::peakMiB());
    // Walls cost a little each; the play itself, whatever it turns, must not add much more.
    QVERIFY2(inUseWithWalls - inUseAtStart < 64, "the walls cost too much memory");
    QVERIFY2(inUseAtEnd - inUseWithWalls < 64, "memory grew during play");
}

BREVANTA_TEST_MAIN(SoakTest)
#include "tst_soak.moc"
