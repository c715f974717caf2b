// mirvo-startup-probe: starts one program on the X display of $DISPLAY and measures
//   - the time from the fork to the first damage the X server reports on a top-level window of the
//     display once that window is mapped (the program's first painted frame),
//   - with --ready-trace FILE, the time from the fork to the first frame drawn after the calculator
//     page said "ready" (its editor takes input from then on): the program is started with
//     MIRVO_TRACE=FILE, the probe watches that file for the host's line "page: ready", then waits for
//     the next damage on a mapped top-level window (damage reported before the line is let go), and
//   - the proportional set size (PSS) of the program's whole process tree at a set time after the
//     fork, from /proc/<pid>/smaps_rollup, with the main process's share on its own.
// Then it ends the program's process group. Benchmarks/startup.sh runs it round by round against a
// peer program; it prints one line of key=value figures.
//
// A damage object is put on every top-level window as it is created, before it can be mapped, so no
// drawing between the map and the probe's reaction is missed. The display must be used by nothing
// else (a private Xvfb): any top-level window that is mapped and drawn counts.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The parent of every process, read from /proc/<pid>/stat (the field after the parenthesised name).
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> result;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        result[static_cast<pid_t>(std::stol(name))] = parent;
    }
    return result;
}

std::vector<pid_t> tree(pid_t root) {
    const auto parentOf = parents();
    std::vector<pid_t> found{root};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto& [pid, parent] : parentOf) {
            if (parent == found[i]) {
                found.push_back(pid);
            }
        }
    }
    return found;
}

// "Pss:" of /proc/<pid>/smaps_rollup in KiB; -1 when the process is gone.
long pssKiB(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = 0;
    std::string unit;
    while (rollup >> key) {
        if (key == "Pss:") {
            rollup >> value >> unit;
            return value;
        }
        std::getline(rollup, unit);
    }
    return -1;
}

// The main process's PSS by mapped file (anonymous memory under "[anon]"), largest first.
void printMappings(pid_t pid, int count) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, long> byFile;
    std::string line;
    std::string current = "[anon]";
    while (std::getline(smaps, line)) {
        if (line.empty()) {
            continue;
        }
        if (line.rfind("Pss:", 0) == 0) {
            byFile[current] += std::stol(line.substr(4));
            continue;
        }
        // A mapping's header: "start-end perms offset dev inode [path]".
        const auto dash = line.find('-');
        if (dash != std::string::npos && dash > 0 && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find(':') > dash) {
            std::istringstream header(line);
            std::string range, perms, offset, device, inode, path;
            header >> range >> perms >> offset >> device >> inode;
            std::getline(header, path);
            path.erase(0, path.find_first_not_of(' '));
            current = path.empty() ? "[anon]" : path;
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [file, kib] : byFile) {
        sorted.emplace_back(kib, file);
    }
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < count && i < static_cast<int>(sorted.size()); ++i) {
        std::printf("  %8ld KiB  %s\n", sorted[i].first, sorted[i].second.c_str());
    }
}

void endGroup(pid_t child) {
    kill(-child, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            // Children of the program may still be finishing.
            usleep(100000);
            kill(-child, SIGKILL);
            return;
        }
        usleep(50000);
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
}

int usage() {
    std::fprintf(stderr,
                 "usage: mirvo-startup-probe [--pss-after SECONDS] [--mappings N] [--timeout SECONDS] "
                 "[--ready-trace FILE] -- PROGRAM [ARGUMENTS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    double pssAfter = 0;
    double timeout = 30;
    int mappings = 0;
    std::string readyTrace;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) {
            return usage();
        }
        if (option == "--pss-after") {
            pssAfter = std::atof(argv[++first]);
        } else if (option == "--timeout") {
            timeout = std::atof(argv[++first]);
        } else if (option == "--mappings") {
            mappings = std::atoi(argv[++first]);
        } else if (option == "--ready-trace") {
            readyTrace = argv[++first];
        } else {
            return usage();
        }
    }
    if (first >= argc) {
        return usage();
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mirvo-startup-probe: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "mirvo-startup-probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        free(error);
        std::fprintf(stderr, "mirvo-startup-probe: cannot watch the root window\n");
        return 1;
    }

    // The trace file is made empty and watched before the fork, so no line the program writes is missed.
    int notify = -1;
    int traceFd = -1;
    if (!readyTrace.empty()) {
        traceFd = open(readyTrace.c_str(), O_RDONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (traceFd < 0 || notify < 0 || inotify_add_watch(notify, readyTrace.c_str(), IN_MODIFY) < 0) {
            std::fprintf(stderr, "mirvo-startup-probe: cannot watch %s\n", readyTrace.c_str());
            return 1;
        }
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        // A group of its own, so that the program's helpers end with it.
        setpgid(0, 0);
        // What the program prints is not the probe's output.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            close(quiet);
        }
        if (!readyTrace.empty()) {
            setenv("MIRVO_TRACE", readyTrace.c_str(), 1);
        }
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }
    setpgid(child, child);

    std::set<xcb_window_t> mapped;
    std::map<xcb_window_t, xcb_damage_damage_t> watched;
    double firstPaint = -1;
    double readyLine = -1;
    double readyFrame = -1;
    std::string traced;
    const int fd = xcb_get_file_descriptor(connection);
    const auto done = [&] { return firstPaint >= 0 && (readyTrace.empty() || readyFrame >= 0); };
    // Whether the trace now holds the host's line for the page's "ready".
    const auto readTrace = [&] {
        char buffer[4096];
        for (ssize_t got; (got = read(traceFd, buffer, sizeof buffer)) > 0;) {
            traced.append(buffer, static_cast<std::size_t>(got));
        }
        return traced.find(" page: ready\n") != std::string::npos;
    };
    while (!done()) {
        const double left = timeout * 1000 - millisecondsSince(start);
        if (left <= 0) {
            break;
        }
        if (notify >= 0 && readyLine < 0) {
            char events[4096];
            bool changed = false;
            while (read(notify, events, sizeof events) > 0) {
                changed = true;
            }
            if (changed && readTrace()) {
                readyLine = millisecondsSince(start);
                // What was drawn up to now is let go: every window's damage is emptied, and events
                // reported before the server handled that are dropped, so only a frame drawn after
                // "ready" counts.
                for (const auto& [window, damageId] : watched) {
                    xcb_damage_subtract(connection, damageId, XCB_NONE, XCB_NONE);
                }
                free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
                while (xcb_generic_event_t* old = xcb_poll_for_queued_event(connection)) {
                    const uint8_t type = old->response_type & 0x7f;
                    if (type == XCB_MAP_NOTIFY) {
                        const auto* shown = reinterpret_cast<xcb_map_notify_event_t*>(old);
                        if (shown->event == root) {
                            mapped.insert(shown->window);
                        }
                    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && firstPaint < 0) {
                        const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(old);
                        if (mapped.count(drawn->drawable)) {
                            firstPaint = readyLine;
                        }
                    }
                    free(old);
                }
                continue;
            }
        }
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection)) {
                break;
            }
            pollfd waiting[2] = {{fd, POLLIN, 0}, {notify, POLLIN, 0}};
            const nfds_t count = notify >= 0 && readyLine < 0 ? 2 : 1;
            poll(waiting, count, static_cast<int>(std::min(left, 100.0)));
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent == root && !watched.count(created->window)) {
                const xcb_damage_damage_t damageId = xcb_generate_id(connection);
                watched[created->window] = damageId;
                xcb_damage_create(connection, damageId, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* shown = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (shown->event == root) {
                mapped.insert(shown->window);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (mapped.count(drawn->drawable)) {
                if (firstPaint < 0) {
                    firstPaint = millisecondsSince(start);
                } else if (readyLine >= 0 && readyFrame < 0) {
                    readyFrame = millisecondsSince(start);
                }
            }
        }
        // Errors (a window gone before its damage object was made) are of no interest.
        free(event);
    }

    int status = 0;
    if (firstPaint < 0) {
        std::fprintf(stderr, "mirvo-startup-probe: no painted window within %.0f s\n", timeout);
        status = 1;
    } else {
        std::printf("first_paint_ms=%.1f", firstPaint);
        if (readyFrame >= 0) {
            std::printf(" ready_line_ms=%.1f page_ready_ms=%.1f", readyLine, readyFrame);
        } else if (!readyTrace.empty()) {
            std::fprintf(stderr,
                         "mirvo-startup-probe: the page drew no frame after \"ready\" within %.0f s\n",
                         timeout);
            status = 1;
        }
        if (pssAfter > 0) {
            const double wait = pssAfter * 1000 - millisecondsSince(start);
            if (wait > 0) {
                usleep(static_cast<useconds_t>(wait * 1000));
            }
            long total = 0;
            int processes = 0;
            for (const pid_t pid : tree(child)) {
                const long kib = pssKiB(pid);
                if (kib >= 0) {
                    total += kib;
                    ++processes;
                }
            }
            std::printf(" pss_total_kib=%ld pss_main_kib=%ld processes=%d", total, pssKiB(child), processes);
            if (mappings > 0) {
                std::printf("\n");
                printMappings(child, mappings);
            }
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    xcb_disconnect(connection);
    endGroup(child);
    return status;
}
