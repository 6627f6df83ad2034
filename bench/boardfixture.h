#ifndef BREVANTA_BENCH_BOARDFIXTURE_H
#define BREVANTA_BENCH_BOARDFIXTURE_H

#include "Unit1.h"

#include <QPoint>
#include <QSize>

#include <memory>

class QWidget;

// The main window as the program opens it, shown and painted once, for in-process benchmarks.
class Board {
public:
    Board();
    ~Board();

    TForm1& form() const { return *m_form; }
    QWidget* window() const;

    // Adds walls with the add-wall button's handler, as many clicks would.
    void addWalls(int count);
    // Lays every wall out on a grid over the left of the board, away from the pawns.
    void spreadWallsOverTheLeft();

    void press(QPoint at);
    void moveTo(QPoint to);
    void release(QPoint at);
    // Delivers what is posted, the repaint of what changed among it.
    static void settle();

private:
    std::unique_ptr<TForm1> m_form;
};

#endif // BREVANTA_BENCH_BOARDFIXTURE_H
