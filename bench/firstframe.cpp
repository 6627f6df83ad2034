// Times a program from its start until its window shows its first full frame, and reads its
// peak memory, from outside the program: it watches the X server (run it under Xvfb) for the
// program's window to be mapped and for the window's pixels to match the frame that the
// program settles on. Programs are run in turn, the first of them being the baseline.
//
//     bench-firstframe RUNS PROGRAM...

#include <xcb/xcb.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Pixels = std::vector<uint32_t>;

// The programs run with this process's environment: with QT_SCALE_FACTOR, or with the X
// server's Xft.dpi that BENCH_XFT_DPI has the harness set (as a desktop's settings daemon
// does), they lay their 712 x 530 window out at that density, in as many more device pixels.
int xftDpi()
{
    const char* dpi = std::getenv("BENCH_XFT_DPI");
    return dpi ? std::atoi(dpi) : 0;
}

int devicePixels(int logical)
{
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    double scale = factor ? std::atof(factor) : 1.0;
    if (scale <= 0)
        scale = 1.0;
    if (xftDpi() > 0)
        scale *= xftDpi() / 96.0;
    return int(std::lround(logical * scale));
}
const int windowWidth = devicePixels(712);
const int windowHeight = devicePixels(530);
// Time the program gets to settle on its frame when the reference frame is taken.
constexpr auto settleTime = std::chrono::milliseconds(2000);
// Time the program runs on after its first frame before its peak memory is read.
constexpr auto afterFrameTime = std::chrono::milliseconds(500);
constexpr auto giveUpTime = std::chrono::seconds(20);
constexpr auto pollInterval = std::chrono::microseconds(500);

struct Sample {
    double seconds;
    double peakMiB;
};

// The program running now, ended along with the harness should the harness fail.
pid_t current = 0;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "bench-firstframe: %s\n", message.c_str());
    if (current > 0)
        ::kill(current, SIGKILL);
    std::exit(1);
}

class XServer {
public:
    XServer()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server named by DISPLAY");
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        // New top-level windows are reported on the root window.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_EVENT_MASK, &mask);
        // The pointer waits in a corner, away from anything that lights up under it.
        xcb_warp_pointer(m_connection, XCB_NONE, m_screen->root, 0, 0, 0, 0,
            int16_t(m_screen->width_in_pixels - 1), int16_t(m_screen->height_in_pixels - 1));
        if (xftDpi() > 0) {
            const std::string resources
                = "Xft.antialias:\t1\nXft.dpi:\t" + std::to_string(xftDpi()) + "\n";
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_screen->root,
                XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8, uint32_t(resources.size()),
                resources.data());
        } else {
            // The server keeps its resources (-noreset): those of an earlier run go.
            xcb_delete_property(m_connection, m_screen->root, XCB_ATOM_RESOURCE_MANAGER);
        }
        xcb_flush(m_connection);
    }
    ~XServer() { xcb_disconnect(m_connection); }

    void discardEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // A window of the program's size mapped since the last call: a top-level window, or
    // the program's window inside the frame a window manager put around it.
    std::optional<xcb_window_t> mappedWindow(pid_t pid)
    {
        std::optional<xcb_window_t> found;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!found)
                    found = programWindowIn(map->window, pid);
            }
            std::free(event);
        }
        return found;
    }

    // The window's pixels along a few rows across its client area, the row through the
    // button captions among them, read in one round of pipelined requests; empty once the
    // window is gone. Few requests, so that the polling leaves the X server to the program.
    Pixels pixels(xcb_window_t window)
    {
        std::vector<xcb_get_image_cookie_t> cookies;
        for (const int y : { 5, 95, 185, 275, 365, 455, 484, 524 })
            cookies.push_back(xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                int16_t(devicePixels(y)), uint16_t(windowWidth), 1, ~0u));
        Pixels result;
        bool gone = false;
        for (auto cookie : cookies) {
            xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
            if (!reply) {
                gone = true;
                continue;
            }
            const size_t count = size_t(xcb_get_image_data_length(reply)) / sizeof(uint32_t);
            const size_t at = result.size();
            result.resize(at + count);
            std::memcpy(result.data() + at, xcb_get_image_data(reply), count * sizeof(uint32_t));
            std::free(reply);
        }
        // The byte beside the colour is padding, whatever it holds.
        for (uint32_t& pixel : result)
            pixel &= 0xffffff;
        return gone ? Pixels() : result;
    }

private:
    // The window of the program's size that the program itself made (Qt names its process in
    // _NET_WM_PID), in the tree from `window` down.
    std::optional<xcb_window_t> programWindowIn(xcb_window_t window, pid_t pid)
    {
        xcb_get_geometry_reply_t* geometry
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const bool match
            = geometry && geometry->width == windowWidth && geometry->height == windowHeight;
        std::free(geometry);
        if (match && windowPid(window) == uint32_t(pid))
            return window;
        xcb_query_tree_reply_t* tree
            = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        std::optional<xcb_window_t> found;
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; !found && i < xcb_query_tree_children_length(tree); ++i)
                found = programWindowIn(children[i], pid);
            std::free(tree);
        }
        return found;
    }

    uint32_t windowPid(xcb_window_t window)
    {
        if (m_pidAtom == XCB_NONE) {
            const char name[] = "_NET_WM_PID";
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
            m_pidAtom = atom ? atom->atom : XCB_NONE;
            std::free(atom);
        }
        xcb_get_property_reply_t* property = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        uint32_t pid = 0;
        if (property && xcb_get_property_value_length(property) == sizeof pid)
            std::memcpy(&pid, xcb_get_property_value(property), sizeof pid);
        std::free(property);
        return pid;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_pidAtom = XCB_NONE;
    xcb_screen_t* m_screen;
};

double peakResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

class Run {
public:
    explicit Run(const std::string& program)
    {
        char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
        started = Clock::now();
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            fail("cannot start " + program);
        current = m_pid;
    }
    ~Run() { stop(); }

    // Ends the program and returns its peak resident memory (VmHWM) in MiB.
    double stop()
    {
        if (m_pid <= 0)
            return m_peakMiB;
        m_peakMiB = peakResidentMiB(m_pid);
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
        current = 0;
        return m_peakMiB;
    }

    bool running()
    {
        int status = 0;
        return m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0;
    }

    pid_t pid() const { return m_pid; }

    Clock::time_point started;

private:
    pid_t m_pid = 0;
    double m_peakMiB = 0;
};

xcb_window_t waitForWindow(XServer& x, Run& run, const std::string& program)
{
    while (Clock::now() - run.started < giveUpTime) {
        if (auto window = x.mappedWindow(run.pid()))
            return *window;
        if (!run.running())
            fail(program + " ended before showing a window");
        std::this_thread::sleep_for(pollInterval);
    }
    fail(program + " showed no window of " + std::to_string(windowWidth) + " x "
        + std::to_string(windowHeight));
}

// The frame the program settles on, taken long after it started.
Pixels settledFrame(XServer& x, const std::string& program)
{
    x.discardEvents();
    Run run(program);
    const xcb_window_t window = waitForWindow(x, run, program);
    std::this_thread::sleep_for(settleTime);
    Pixels frame = x.pixels(window);
    if (frame.empty())
        fail(program + " closed its window");
    return frame;
}

Sample timeFirstFrame(XServer& x, const std::string& program, const Pixels& settled)
{
    x.discardEvents();
    Run run(program);
    const xcb_window_t window = waitForWindow(x, run, program);
    while (x.pixels(window) != settled) {
        if (Clock::now() - run.started > giveUpTime)
            fail(program + " never showed its settled frame again");
        std::this_thread::sleep_for(pollInterval);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - run.started).count();
    std::this_thread::sleep_for(afterFrameTime);
    return { seconds, run.stop() };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS BASELINE-PROGRAM PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::vector<std::string> programs(argv + 2, argv + argc);

    XServer x;
    std::vector<Pixels> settled;
    for (const std::string& program : programs)
        settled.push_back(settledFrame(x, program));

    // The programs take turns, so that a busy spell of the machine hits them alike.
    std::vector<std::vector<double>> seconds(programs.size()), peaks(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const Sample sample = timeFirstFrame(x, programs[p], settled[p]);
            if (std::getenv("BENCH_VERBOSE"))
                std::fprintf(stderr, "%s: %.1f ms, %.1f MiB\n", programs[p].c_str(),
                    sample.seconds * 1000, sample.peakMiB);
            seconds[p].push_back(sample.seconds);
            peaks[p].push_back(sample.peakMiB);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    const double baseSeconds = median(seconds[0]);
    const double basePeak = median(peaks[0]);
    std::printf("First frame and peak memory, medians of %d runs each (baseline: %s)\n", runs,
        programs[0].c_str());
    std::printf(
        "%-40s %12s %8s %12s %12s\n", "program", "first frame", "ratio", "peak RSS", "above base");
    for (size_t p = 0; p < programs.size(); ++p) {
        const double s = median(seconds[p]);
        const double m = median(peaks[p]);
        std::printf("%-40s %9.1f ms %7.2fx %8.1f MiB %8.1f MiB\n",
            programs[p].substr(programs[p].find_last_of('/') + 1).c_str(), s * 1000,
            s / baseSeconds, m, m - basePeak);
    }
    return 0;
}
