// Whole processes of qbhost, timed from start to exit, offscreen:
//
// - BM_StartupAlternating: qbhost playing the host page (examples/host-page.html)
//   until its first paint is written to a PNG file, then exiting, against a
//   bare Qt program that opens a window of the same size with a label, paints
//   it to a PNG file and exits. The two run in turn; the counters are the
//   medians of each side: wall time, CPU time (user + system of the child, so
//   a loaded machine counts less against either) and peak memory.
// - BM_PlacedControlsHost/N: qbhost loading a problem of N answer controls
//   placed in one step's text, showing it, calling Start Over, painting the
//   page that follows (a shot of the window), exiting.
// - BM_PlacedControlsHostGrowth: the 4,000 and 16,000 control problems in
//   turn; "growth" is the ratio of their median CPU times (4 is linear).
#include "bench/PlacedControlsProblem.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double wallMs = 0;
    double cpuMs = 0;
    double maxRssMiB = 0;
};

// A folder for the runs' settings and data, and the environment every
// child gets: offscreen, with that folder as its configuration home.
const QTemporaryDir &runFolder()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir d;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", QFile::encodeName(d.path() + QStringLiteral("/config")).constData(), 1);
        setenv("XDG_DATA_HOME", QFile::encodeName(d.path() + QStringLiteral("/data")).constData(), 1);
        return d;
    }();
    return dir;
}

// Runs the program to its end with its output thrown away; what it cost.
Run runProcess(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, -1, -1};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, -1, -1};
    const auto t1 = std::chrono::steady_clock::now();
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ms(usage.ru_utime) + ms(usage.ru_stime),
            double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Series
{
    std::vector<double> wall, cpu, mem;
    void add(const Run &r)
    {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        mem.push_back(r.maxRssMiB);
    }
};

std::string qbhostPath() { return QB_QBHOST; }

// Runs the two programs in turn once per iteration into their series; false
// (and the benchmark marked failed) when either fails.
bool alternate(benchmark::State &state, const std::vector<std::string> &first, const std::vector<std::string> &second,
               Series &a, Series &b)
{
    for (auto _ : state) {
        const Run x = runProcess(first);
        const Run y = runProcess(second);
        if (x.wallMs < 0 || y.wallMs < 0) {
            state.SkipWithError("a program failed");
            return false;
        }
        a.add(x);
        b.add(y);
        state.SetIterationTime((x.wallMs + y.wallMs) * 1e-3);
    }
    return true;
}

void BM_StartupAlternating(benchmark::State &state)
{
    const QString folder = runFolder().path();
    const std::string shotOurs = QFile::encodeName(folder + QStringLiteral("/ours.png")).toStdString();
    const std::string shotPeer = QFile::encodeName(folder + QStringLiteral("/peer.png")).toStdString();
    const std::vector<std::string> ours{qbhostPath(), "--page", QB_SOURCE_DIR "/examples/host-page.html",
                                        "--screenshot", shotOurs};
    const std::vector<std::string> peer{QB_BARE_QT_WINDOW, shotPeer};
    Series o, p;
    if (!alternate(state, ours, peer, o, p))
        return;
    state.counters["ms_ours"] = median(o.wall);
    state.counters["ms_peer"] = median(p.wall);
    state.counters["cpu_ms_ours"] = median(o.cpu);
    state.counters["cpu_ms_peer"] = median(p.cpu);
    state.counters["ratio_cpu"] = median(o.cpu) / median(p.cpu);
    state.counters["ratio_wall"] = median(o.wall) / median(p.wall);
    state.counters["MiB_ours"] = median(o.mem);
    state.counters["MiB_peer"] = median(p.mem);
}
BENCHMARK(BM_StartupAlternating)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The qbhost command line that loads the problem of n controls and starts it over.
std::vector<std::string> placedRun(int n)
{
    static std::map<int, std::string> files;
    std::string &file = files[n];
    if (file.empty()) {
        const QString path = runFolder().path() + QStringLiteral("/placed%1.qmx").arg(n);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bench::placedControlsProblem(n)) < 0)
            return {};
        file = QFile::encodeName(path).toStdString();
    }
    // The page after Start Over painted as the student sees it (a shot of
    // the window): the paint the student waits for is part of the run.
    const std::string shot = QFile::encodeName(runFolder().path() + QStringLiteral("/placed%1.png").arg(n)).toStdString();
    return {qbhostPath(), "--do", "call StartOver", "--do", "shot " + shot, file};
}

void BM_PlacedControlsHost(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<std::string> args = placedRun(n);
    Series s;
    for (auto _ : state) {
        const Run r = runProcess(args);
        if (r.wallMs < 0) {
            state.SkipWithError("qbhost failed");
            return;
        }
        s.add(r);
        state.SetIterationTime(r.wallMs * 1e-3);
    }
    state.counters["controls"] = n;
    state.counters["ms"] = median(s.wall);
    state.counters["cpu_ms"] = median(s.cpu);
    state.counters["us_per_control"] = median(s.cpu) * 1e3 / n;
    state.counters["MiB"] = median(s.mem);
}
BENCHMARK(BM_PlacedControlsHost)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PlacedControlsHostGrowth(benchmark::State &state)
{
    const std::vector<std::string> small = placedRun(4000), large = placedRun(16000);
    Series s, l;
    if (!alternate(state, small, large, s, l))
        return;
    state.counters["cpu_ms_4k"] = median(s.cpu);
    state.counters["cpu_ms_16k"] = median(l.cpu);
    state.counters["growth"] = median(l.cpu) / median(s.cpu);
    state.counters["growth_wall"] = median(l.wall) / median(s.wall);
    state.counters["MiB_4k"] = median(s.mem);
    state.counters["MiB_16k"] = median(l.mem);
}
BENCHMARK(BM_PlacedControlsHostGrowth)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
