#include "testmain.h"

#include "toolkit/framecommit.h"

#include <QExposeEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <functional>
#include <memory>

// The frame a window commits for a change of its state: one for changes that come together,
// none when the window paints after the change anyway.
class FrameCommitTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void showingPaintsTheFirstFrameAlone();
    void changesTogetherGetOneFrame_data();
    void changesTogetherGetOneFrame();
    void aPaintAfterTheChangeIsItsFrame();

private:
    std::unique_ptr<class PaintCounter> m_window;
};

class PaintCounter : public QWidget {
public:
    PaintCounter() { resize(200, 100); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

namespace {

using Change = std::function<void(QWidget*)>;

void send(QWidget* window, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(window, &event);
}

// As the window system tells the window it is shown (again).
void expose(QWidget* window)
{
    QExposeEvent event(QRegion(QRect(QPoint(), window->size())));
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// Long enough for any frame asked for to come (a window's next frame is at most a few
// milliseconds off where the window system does not time it).
void settle()
{
    QTest::qWait(150);
}

} // namespace

void FrameCommitTest::init()
{
    FrameOnWindowChange::install();
    m_window = std::make_unique<PaintCounter>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    settle();
}

void FrameCommitTest::showingPaintsTheFirstFrameAlone()
{
    // Shown and exposed, the window paints its first frame, which is the frame those changes
    // want.
    QCOMPARE(m_window->paints, 1);
}

void FrameCommitTest::changesTogetherGetOneFrame_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("activated") << Change([](QWidget* w) { send(w, QEvent::WindowActivate); });
    QTest::newRow("deactivated") << Change([](QWidget* w) { send(w, QEvent::WindowDeactivate); });
    QTest::newRow("activated, deactivated, activated") << Change([](QWidget* w) {
        send(w, QEvent::WindowActivate);
        send(w, QEvent::WindowDeactivate);
        send(w, QEvent::WindowActivate);
    });
    QTest::newRow("made full screen, then activated") << Change([](QWidget* w) {
        QWindowStateChangeEvent state(Qt::WindowNoState);
        QCoreApplication::sendEvent(w, &state);
        send(w, QEvent::WindowActivate);
    });
    QTest::newRow("exposed") << Change([](QWidget* w) { expose(w); });
    QTest::newRow("exposed, then activated") << Change([](QWidget* w) {
        expose(w);
        send(w, QEvent::WindowActivate);
    });
    QTest::newRow("activated, then exposed twice") << Change([](QWidget* w) {
        send(w, QEvent::WindowActivate);
        expose(w);
        expose(w);
    });
    QTest::newRow("activated, the queue run between") << Change([](QWidget* w) {
        send(w, QEvent::WindowActivate);
        QCoreApplication::processEvents();
        send(w, QEvent::WindowDeactivate);
    });
}

void FrameCommitTest::changesTogetherGetOneFrame()
{
    QFETCH(Change, change);
    const int before = m_window->paints;
    change(m_window.get());
    settle();
    QCOMPARE(m_window->paints - before, 1);

    // And a change later on gets a frame of its own.
    send(m_window.get(), QEvent::WindowActivate);
    settle();
    QCOMPARE(m_window->paints - before, 2);
}

void FrameCommitTest::aPaintAfterTheChangeIsItsFrame()
{
    const int before = m_window->paints;
    send(m_window.get(), QEvent::WindowActivate);
    m_window->repaint(QRect(10, 10, 5, 5));
    settle();
    QCOMPARE(m_window->paints - before, 1);
}

BREVANTA_TEST_MAIN(FrameCommitTest)
#include "tst_framecommit.moc"
