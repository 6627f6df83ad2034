/*
 * Opens the main form for a benchmark and drives it from code. Walls go in through the button's
 * own handler and mouse events straight to the window; whatever these post waits until settle()
 * runs.
 */
#include "boardfixture.h"

#include "toolkit/timage.h"
#include "toolkit/tspeedbutton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

Board::Board()
    : m_form(std::make_unique<TForm1>())
{
    // Set before doCreate(), so that code run from there can already use Form1.
    Form1 = m_form.get();
    m_form->doCreate();
    m_form->show();
    settle();
}

Board::~Board()
{
    m_form.reset();
    Form1 = nullptr;
    settle();
}

QWidget* Board::window() const
{
    return m_form->widget();
}

void Board::addWalls(int count)
{
    for (int i = 0; i < count; ++i)
        m_form->Button1Click(m_form->SpeedButton1);
}

void Board::spreadWallsOverTheLeft()
{
    // Counts walls only, so other controls leave no gaps: from 0, wall 8 goes to (80, 10) and wall
    // 322 is back at (0, 0).
    int i = 0;
    for (TControl* control : m_form->controls()) {
        auto* wall = dynamic_cast<TImage*>(control);
        if (!wall || !wall->OnDblClick)
            continue;
        // Seven walls a row, 46 rows down to the buttons, then again from the top.
        wall->setBounds((i % 7) * 80, (i / 7 % 46) * 10, 80, 10);
        ++i;
    }
}

void Board::press(QPoint at)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, window()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &event);
}

void Board::moveTo(QPoint to)
{
    // No button changes during a move, but the left one is reported as held, which makes it a
    // drag.
    QMouseEvent event(QEvent::MouseMove, to, window()->mapToGlobal(to), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &event);
}

void Board::release(QPoint at)
{
    QMouseEvent event(QEvent::MouseButtonRelease, at, window()->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &event);
}

void Board::settle()
{
    QCoreApplication::processEvents();
}
