#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

// Times what the warm-up asks before Qt starts: the density of the first window, from the X
// server or the Wayland compositor the environment names. Each turn is a process of its own,
// as the program asks once (a Wayland session is connected once in a process):
//
//     bench-densityquery          one turn: prints the answer and its time in microseconds
//     bench-densityquery RUNS     RUNS turns: prints the answer and the median time
int main(int argc, char** argv)
{
    if (argc > 1) {
        std::vector<double> times;
        for (int i = 0; i < std::max(1, std::atoi(argv[1])); ++i) {
            FILE* turn = popen(argv[0], "r");
            double density = 0, microseconds = 0;
            if (!turn || std::fscanf(turn, "%lf %lf", &density, &microseconds) != 2)
                return 1;
            pclose(turn);
            times.push_back(microseconds);
            if (i == 0)
                std::printf("density %g\n", density);
        }
        std::sort(times.begin(), times.end());
        std::printf("asked in %.0f us (median of %zu turns, %.0f-%.0f)\n", times[times.size() / 2],
            times.size(), times.front(), times.back());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::optional<qreal> density = platform::firstWindowDensity(argc, argv);
    const double microseconds
        = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count();
    std::printf("%g %.1f\n", density.value_or(0), microseconds);
    return 0;
}
