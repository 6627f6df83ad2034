#ifndef BREVANTA_TESTS_ERRORBOXWATCH_H
#define BREVANTA_TESTS_ERRORBOXWATCH_H

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers every error box that opens while it lives with OK, and remembers what they said.
// The box is modal, so it is read from a timer that runs inside the box's own event loop.
class ErrorBoxWatch {
public:
    struct Box {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        bool mouseGrabbed = false;
    };

    ErrorBoxWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    const QList<Box>& boxes() const { return m_boxes; }

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Box seen;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove(QLatin1Char('&'));
        seen.mouseGrabbed = QWidget::mouseGrabber() != nullptr;
        m_boxes << seen;
        box->button(QMessageBox::Ok)->click();
    }

    QTimer m_timer;
    QList<Box> m_boxes;
};

#endif // BREVANTA_TESTS_ERRORBOXWATCH_H
