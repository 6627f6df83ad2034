#include "firstframe.h"

#include "platform/platform.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>

#include <utility>

namespace {

// The program's icon at the sizes built into it; each is decoded only when a window needs it.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128 })
        icon.addFile(QStringLiteral(":/icons/brevanta-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

AfterFirstFrame::AfterFirstFrame(QWidget* window)
    : QObject(window)
{
    window->installEventFilter(this);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued, so that it runs once the frame is painted and on the screen.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QApplication::setWindowIcon(programIcon());
                platform::askKWinToKeepFixedFrames();
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    return false;
}

FontsBeforeFirstPaint::FontsBeforeFirstPaint(std::function<void()> waitForFonts)
    : QObject(qApp)
    , m_waitForFonts(std::move(waitForFonts))
{
    qApp->installEventFilter(this);
}

bool FontsBeforeFirstPaint::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        qApp->removeEventFilter(this);
        m_waitForFonts();
    }
    return false;
}
