/*
 * Runs the registered benchmarks and turns their medians into ratios against goals. The
 * environment and default options are settled first, then the application object is made, and only
 * then do the benchmarks run. MedianKeeper gathers the medians in seconds under each benchmark's
 * run name, which is how the comparisons look them up afterwards.
 */
#include "benchmain.h"

#include "toolkit/tapplication.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Brings times reported in different units to one scale, so that they can be divided: 1500 in
// microseconds and 1.5 in milliseconds both give 0.0015.
double seconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return value * 1e-9;
    case benchmark::kMicrosecond:
        return value * 1e-6;
    case benchmark::kMillisecond:
        return value * 1e-3;
    case benchmark::kSecond:
        return value;
    }
    return value;
}

// Google Benchmark's own table, and the median of every benchmark kept for the ratios.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    MedianKeeper()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = seconds(run.GetAdjustedRealTime(), run.time_unit);
        }
    }

    std::map<std::string, double> medians;
};

bool hasOption(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

} // namespace

int runBenchmarks(int argc, char** argv, const std::vector<Comparison>& comparisons)
{
    // Qt reads these while the application object is constructed, so they must be set before it;
    // values the caller has already set win.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1");

    // Medians of 15 repetitions: the machine is shared and noisy.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=15";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!hasOption(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!hasOption(argc, argv, "--benchmark_report_aggregates_only"))
        args.push_back(aggregatesOnly);
    int count = int(args.size());

    TApplication application(count, args.data());
    Application->initialize();
    // Takes the options it knows out of args and lowers count, so whatever remains is an unknown
    // argument.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    MedianKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();

    std::printf("\n%-58s %10s %8s\n", "median against baseline", "ratio", "goal");
    bool allMet = true;
    for (const Comparison& c : comparisons) {
        const auto measured = keeper.medians.find(c.measured);
        const auto baseline = keeper.medians.find(c.baseline);
        // No median is kept for a benchmark that was filtered out or ran only once; its comparison
        // is dropped, not counted as missed.
        if (measured == keeper.medians.end() || baseline == keeper.medians.end())
            continue;
        const double ratio = measured->second / baseline->second;
        allMet = allMet && ratio <= c.goal;
        std::printf("%-58s %9.3fx %7s%.2f %s\n", c.what.c_str(), ratio, "<= ", c.goal,
            ratio <= c.goal ? "met" : "NOT MET");
    }
    if (!allMet)
        std::printf("Some goals are not met.\n");
    // A missed goal is only printed; the exit status stays 0.
    return 0;
}
