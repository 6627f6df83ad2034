#include "testmain.h"

#include "toolkit/framecommit.h"

#include <QExposeEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <functional>
#include <memory>

// The frame a top-level window commits for a change the window system tells it of. Off Wayland
// (here, offscreen) no commit without a frame can be made: every change gets a frame of one
// pixel.
class FrameCommitTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eachChangeGetsAOnePixelFrame_data();
    void eachChangeGetsAOnePixelFrame();

private:
    std::unique_ptr<class PaintCounter> m_window;
};

class PaintCounter : public QWidget {
public:
    PaintCounter() { resize(200, 100); }
    int paints = 0;
    QRect painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        painted = event->rect();
    }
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

// Long enough for the queued frame to be painted.
void settle()
{
    QTest::qWait(100);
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

void FrameCommitTest::eachChangeGetsAOnePixelFrame_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("activated") << Change([](QWidget* w) { send(w, QEvent::WindowActivate); });
    QTest::newRow("deactivated") << Change([](QWidget* w) { send(w, QEvent::WindowDeactivate); });
    QTest::newRow("exposed") << Change([](QWidget* w) { expose(w); });
    QTest::newRow("state changed") << Change([](QWidget* w) {
        QWindowStateChangeEvent state(Qt::WindowFullScreen);
        QCoreApplication::sendEvent(w, &state);
    });
}

void FrameCommitTest::eachChangeGetsAOnePixelFrame()
{
    QFETCH(Change, change);
    for (int time = 1; time <= 2; ++time) {
        const int before = m_window->paints;
        change(m_window.get());
        settle();
        QVERIFY2(m_window->paints > before, qPrintable(QString("change %1").arg(time)));
        // A whole frame would draw the whole window again for nothing.
        QCOMPARE(m_window->painted, QRect(0, 0, 1, 1));
    }
}

BREVANTA_TEST_MAIN(FrameCommitTest)
#include "tst_framecommit.moc"
