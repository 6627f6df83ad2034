#ifndef BREVANTA_BENCH_BENCHMAIN_H
#define BREVANTA_BENCH_BENCHMAIN_H

#include <string>
#include <vector>

// One figure of an in-process benchmark program: the median time of one benchmark as a
// ratio against the median of another measured in the same run.
struct Comparison {
    std::string what;
    std::string measured;
    std::string baseline;
    double goal; // the highest ratio the program is meant to reach
};

// Runs the registered benchmarks under the program's own application object on the offscreen
// platform at 96 dpi, 15 repetitions each unless the command line says otherwise, then
// prints the comparisons.
int runBenchmarks(int argc, char** argv, const std::vector<Comparison>& comparisons);

#endif // BREVANTA_BENCH_BENCHMAIN_H
