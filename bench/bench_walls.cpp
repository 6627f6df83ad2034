// Adding walls: the time the add-wall button's handler takes for one more wall, from the 1st
// to the 10,000th, and the memory each wall takes once painted.

#include "benchmain.h"
#include "boardfixture.h"

#include "toolkit/timage.h"

#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QWidget>

#include <malloc.h>

#include <chrono>
#include <set>

namespace {

constexpr int block = 1000;

// Times the handler for one block of walls after `before` walls already there. The repaint
// is left out: new walls all stack on one spot, and compositing a stack of translucent-edged
// walls costs its depth, whatever the handler does.
void addWalls(benchmark::State& state)
{
    const int before = int(state.range(0));
    for (auto _ : state) {
        Board board;
        board.addWalls(before);
        Board::settle();
        const auto start = std::chrono::steady_clock::now();
        board.addWalls(block);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Board::settle();
    }
    state.counters["per_wall_us"] = benchmark::Counter(
        double(block), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What 10,000 walls, added and painted, take on the heap, and how many scaled copies of the
// wall picture they are drawn from.
void memoryOfWalls(benchmark::State& state)
{
    constexpr int walls = 10000;
    for (auto _ : state) {
        Board board;
        board.window()->repaint();
        const size_t before = heapInUse();
        board.addWalls(walls);
        Board::settle();
        board.window()->repaint();
        const size_t after = heapInUse();

        std::set<qint64> copies;
        for (TControl* control : board.form().controls()) {
            auto* wall = dynamic_cast<TImage*>(control);
            if (wall && wall->OnDblClick)
                copies.insert(wall->picture().rendered(wall->boundsRect().size()).cacheKey());
        }
        state.counters["bytes_per_wall"] = double(after - before) / walls;
        state.counters["scaled_copies"] = double(copies.size());
    }
}

} // namespace

BENCHMARK(addWalls)
    ->ArgName("after")
    ->Arg(0)
    ->Arg(10000 - block)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(memoryOfWalls)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv,
        {
            { "walls 9,001-10,000 / walls 1-1,000, per wall",
                "addWalls/after:9000/iterations:1/manual_time",
                "addWalls/after:0/iterations:1/manual_time", 1.2 },
        });
}
