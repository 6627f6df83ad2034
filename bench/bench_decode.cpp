// The board photograph's first rendering, as the program makes it (decoded straight at the
// size it is drawn), against decoding the whole photograph and then scaling it.

#include "benchmain.h"

#include "toolkit/tpicture.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

namespace {

const QString board = QStringLiteral(":/pictures/board.jpg");
const QSize drawn(713, 534);

void decodeWholeThenScale(benchmark::State& state)
{
    const QByteArray bytes = QResource(board).uncompressedData();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, "jpeg");
        const QImage whole = reader.read();
        benchmark::DoNotOptimize(QPixmap::fromImage(
            whole.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
}

void firstRendering(benchmark::State& state)
{
    for (auto _ : state) {
        TPicture picture;
        picture.loadFromResource(board);
        benchmark::DoNotOptimize(picture.rendered(drawn));
    }
}

} // namespace

BENCHMARK(decodeWholeThenScale)->Unit(benchmark::kMillisecond);
BENCHMARK(firstRendering)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv,
        {
            { "board's first rendering / whole decode, then scaled", "firstRendering",
                "decodeWholeThenScale", 0.5 },
        });
}
