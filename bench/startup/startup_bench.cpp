// The launch sequence of "&GO", from startGame to the first title frame on
// screen, timed part by part. Each launch runs in a fresh process, as a
// player's does; the table gives the median, fastest and slowest of the runs.
//
//   startup_bench [runs] [run folder]     (needs a display: xvfb-run -s "-screen 0 1280x1024x24")
#include "audio/sound.h"
#include "platform/launchsteps.h"
#include "shell/launch.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef KORVANE_RUN_DIR
#define KORVANE_RUN_DIR "."
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Part {
    std::string name;
    double ms;
};

Clock::time_point lastMark;
std::vector<Part> parts;

// Several reports of one name (the effects pictures come in three places) add up.
void recordStep(const char *name) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - lastMark).count();
    lastMark = now;
    for (Part &p : parts)
        if (p.name == name) {
            p.ms += ms;
            return;
        }
    parts.push_back({name, ms});
}

// One launch in this process: the player's defaults (one player, 1024 x 768, windowed).
int launchOnce(const char *runDir) {
    if (chdir(runDir) != 0) {
        std::fprintf(stderr, "no run folder %s\n", runDir);
        return 2;
    }
    platform::useDesktopServices();
    listenToTheRules();
    platform::launchStepDone = recordStep;
    const Clock::time_point start = Clock::now();
    lastMark = start;
    startGame(0, 0, 0, {});
    gameFrame(); // the first title frame, drawn and presented
    recordStep("first frame");
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (const Part &p : parts)
        std::printf("%s\t%.3f\n", p.name.c_str(), p.ms);
    std::printf("total\t%.3f\n", total);
    std::fflush(stdout);
    closeSound();
    std::_Exit(0); // the window and the context go with the process, as in the game
}

// Runs one launch in a child process and reads its table back.
bool runChild(const char *self, const char *runDir, std::vector<Part> &out) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(self, self, "--once", runDir, static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            out.push_back({line.substr(0, tab), std::atof(line.c_str() + tab + 1)});
    }
    return !out.empty();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--once") == 0)
        return launchOnce(argc >= 3 ? argv[2] : KORVANE_RUN_DIR);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
    const char *runDir = argc >= 3 ? argv[2] : KORVANE_RUN_DIR;

    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> samples;
    for (int r = 0; r < runs; ++r) {
        std::vector<Part> one;
        if (!runChild("/proc/self/exe", runDir, one)) {
            std::fprintf(stderr, "launch %d failed (is there a display and a built run folder?)\n",
                         r + 1);
            return 1;
        }
        for (const Part &p : one) {
            if (!samples.count(p.name))
                order.push_back(p.name);
            samples[p.name].push_back(p.ms);
        }
    }
    std::printf("Launch from startGame to the first title frame, %d runs (ms)\n\n", runs);
    std::printf("| %-12s | %8s | %8s | %8s |\n", "part", "median", "min", "max");
    std::printf("|--------------|----------|----------|----------|\n");
    for (const std::string &name : order) {
        const std::vector<double> &v = samples[name];
        std::printf("| %-12s | %8.1f | %8.1f | %8.1f |\n", name.c_str(), median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    }
    return 0;
}
