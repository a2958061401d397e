// SPDX-License-Identifier: MIT
// Times programs from process start to their first top-level window mapped on the X display, and
// reads each one's peak resident memory once it has settled. Programs are run in turns, so that
// both see the same machine load.
//
//     startwatch RUNS SETTLE_MS PROGRAM...
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double startMs = 0;
    long peakKb = 0;
};

// Waits for a MapNotify of a top-level, non-override-redirect window; false on timeout.
bool WaitForMap(xcb_connection_t* connection, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped) {
                return true;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, static_cast<int>(left));
    }
}

Sample RunOnce(xcb_connection_t* connection, const char* program, int settleMs) {
    Sample sample;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (!WaitForMap(connection, start + std::chrono::seconds(20))) {
        std::fprintf(stderr, "%s: no window within 20 s\n", program);
        sample.startMs = -1;
    } else {
        sample.startMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.peakKb = usage.ru_maxrss;
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS SETTLE_MS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int settleMs = std::atoi(argv[2]);
    std::vector<const char*> programs(argv + 3, argv + argc);

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the X display (DISPLAY not set?)\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<std::vector<Sample>> samples(programs.size());
    // One unmeasured run each, so that both start from warm file caches.
    for (const char* program : programs) {
        RunOnce(connection, program, settleMs);
    }
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            samples[p].push_back(RunOnce(connection, programs[p], settleMs));
        }
    }

    std::printf("%-40s %12s %12s %12s %14s\n", "program", "median ms", "min ms", "max ms",
                "peak RSS KiB");
    std::vector<double> medians;
    std::vector<double> minimums;
    std::vector<double> peaks;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> times;
        std::vector<double> rss;
        for (const Sample& s : samples[p]) {
            times.push_back(s.startMs);
            rss.push_back(static_cast<double>(s.peakKb));
        }
        medians.push_back(Median(times));
        minimums.push_back(*std::min_element(times.begin(), times.end()));
        peaks.push_back(Median(rss));
        std::printf("%-40s %12.1f %12.1f %12.1f %14.0f\n", programs[p], medians.back(),
                    *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), peaks.back());
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        // On a loaded machine the medians drift with the load; the minimums show the work itself.
        std::printf("%s / %s: start %.2f x (median), %.2f x (min), peak memory %.2f x\n",
                    programs[0], programs[p], medians[0] / medians[p], minimums[0] / minimums[p],
                    peaks[0] / peaks[p]);
    }
    xcb_disconnect(connection);
    return 0;
}
