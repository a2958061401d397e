// SPDX-License-Identifier: MIT
// Times programs from process start to their first top-level window mapped on the X display, and
// on to that window drawn whole (the damage it reports covers it all: what a user first sees), and
// reads each one's peak resident memory once it has settled. Programs are run in turns, so that
// all see the same machine load.
//
//     startwatch RUNS SETTLE_MS PROGRAM...
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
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
    double startMs = 0; // window mapped
    double drawnMs = 0; // window drawn whole
    double cpuMs = 0;   // processor time the program had used by then, all its threads
    long peakKb = 0;
};

struct Display {
    xcb_connection_t* connection = nullptr;
    uint8_t damageEvent = 0; // the DamageNotify event code
};

// The processor time used so far by all the threads of `pid`, from the kernel's process clock:
// unlike the times above, it hardly moves with the load that other programs put on the machine.
double CpuMs(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return -1;
    }
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Follows the top-level windows created on the display: each gets a damage record, so that the
// drawing into it is reported, and the first one mapped is timed until its damage covers it.
// False on timeout.
bool WaitForDrawn(const Display& display, pid_t pid, Clock::time_point start, Sample& sample) {
    xcb_connection_t* connection = display.connection;
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    const int fd = xcb_get_file_descriptor(connection);
    xcb_window_t mapped = XCB_NONE;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (!created->override_redirect) {
                    // The window's content is drawn by the program only once the window is
                    // shown (Qt asks for no background), so no damage comes before its own.
                    xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
                    xcb_flush(connection);
                }
            } else if (type == XCB_MAP_NOTIFY && mapped == XCB_NONE) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) {
                    mapped = map->window;
                    sample.startMs = MsSince(start);
                }
            } else if (display.damageEvent != 0 && type == display.damageEvent) {
                // The bounding box of all the damage so far: drawn once it is the whole window.
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (mapped != XCB_NONE && damage->drawable == mapped &&
                    damage->area.width >= damage->geometry.width &&
                    damage->area.height >= damage->geometry.height) {
                    sample.drawnMs = MsSince(start);
                    sample.cpuMs = CpuMs(pid);
                    std::free(event);
                    return true;
                }
            }
            std::free(event);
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

Sample RunOnce(const Display& display, const char* program, int settleMs) {
    Sample sample;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (!WaitForDrawn(display, pid, start, sample)) {
        std::fprintf(stderr, "%s: no window drawn within 20 s\n", program);
        sample.startMs = -1;
        sample.drawnMs = -1;
        sample.cpuMs = -1;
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
    Display display;
    display.connection = xcb_connect(nullptr, &screenNumber);
    xcb_connection_t* connection = display.connection;
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the X display (DISPLAY not set?)\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension: cannot see windows drawn\n");
        return 2;
    }
    display.damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<std::vector<Sample>> samples(programs.size());
    // One unmeasured run each, so that all start from warm file caches.
    for (const char* program : programs) {
        RunOnce(display, program, settleMs);
    }
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            samples[p].push_back(RunOnce(display, programs[p], settleMs));
        }
    }

    struct Figures {
        double mappedMedian, mappedMin, drawnMedian, drawnMin, cpuMedian, peakKb;
    };
    std::vector<Figures> figures;
    std::printf("%-24s %14s %14s %14s %14s %14s %14s\n", "program", "mapped median", "mapped min",
                "drawn median", "drawn min", "CPU to drawn", "peak RSS KiB");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> mapped;
        std::vector<double> drawn;
        std::vector<double> cpu;
        std::vector<double> rss;
        for (const Sample& s : samples[p]) {
            cpu.push_back(s.cpuMs);
            mapped.push_back(s.startMs);
            drawn.push_back(s.drawnMs);
            rss.push_back(static_cast<double>(s.peakKb));
        }
        figures.push_back({Median(mapped), *std::min_element(mapped.begin(), mapped.end()),
                           Median(drawn), *std::min_element(drawn.begin(), drawn.end()),
                           Median(cpu), Median(rss)});
        const Figures& f = figures.back();
        const std::string name(programs[p]);
        std::printf("%-24s %11.1f ms %11.1f ms %11.1f ms %11.1f ms %11.1f ms %14.0f\n",
                    name.substr(name.find_last_of('/') + 1).c_str(), f.mappedMedian, f.mappedMin,
                    f.drawnMedian, f.drawnMin, f.cpuMedian, f.peakKb);
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        // On a loaded machine the medians drift with the load; the minimums show the work itself.
        const Figures& a = figures[0];
        const Figures& b = figures[p];
        const std::string name(programs[p]);
        std::printf("ratio to %-15s %11.2f x  %11.2f x  %11.2f x  %11.2f x  %11.2f x  %11.2f x\n",
                    name.substr(name.find_last_of('/') + 1).c_str(),
                    a.mappedMedian / b.mappedMedian, a.mappedMin / b.mappedMin,
                    a.drawnMedian / b.drawnMedian, a.drawnMin / b.drawnMin,
                    a.cpuMedian / b.cpuMedian, a.peakKb / b.peakKb);
    }
    xcb_disconnect(connection);
    return 0;
}
