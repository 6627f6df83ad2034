// Dragging a pawn: one mouse move with the repaint of what changed, against a repaint of the
// whole window, and with 1,000 walls on the board against none.

#include "benchmain.h"
#include "boardfixture.h"

#include "toolkit/timage.h"

#include <benchmark/benchmark.h>

#include <QPaintEvent>
#include <QWidget>

namespace {

// Adds up the area of what the window repaints.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* window) { window->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += double(rect.width()) * rect.height();
        }
        return false;
    }

    double pixels = 0;
};

void repaintWholeWindow(benchmark::State& state)
{
    Board board;
    PaintedArea painted(board.window());
    for (auto _ : state) {
        board.window()->update();
        Board::settle();
    }
    state.counters["painted_px"] = benchmark::Counter(painted.pixels / double(state.iterations()));
}

void dragPawn(benchmark::State& state)
{
    Board board;
    board.addWalls(int(state.range(0)));
    board.spreadWallsOverTheLeft();
    Board::settle();

    TImage* pawn = board.form().Image2;
    const QPoint grab = pawn->boundsRect().center();
    board.press(grab);
    PaintedArea painted(board.window());
    int step = 0;
    for (auto _ : state) {
        // To and fro by a pixel, so that the pawn stays where it is over the run.
        step ^= 1;
        board.moveTo(grab + QPoint(step, step));
        Board::settle();
    }
    board.release(grab);
    state.counters["painted_px"] = benchmark::Counter(painted.pixels / double(state.iterations()));
    if (!pawn->boundsRect().contains(grab))
        state.SkipWithError("the pawn did not follow the pointer");
}

} // namespace

BENCHMARK(repaintWholeWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(dragPawn)->ArgName("walls")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv,
        {
            { "one move of a pawn / repaint of the whole window", "dragPawn/walls:0",
                "repaintWholeWindow", 0.5 },
            { "one move with 1,000 walls / with none", "dragPawn/walls:1000", "dragPawn/walls:0",
                1.5 },
        });
}
