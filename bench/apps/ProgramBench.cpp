// The program as a player starts it, one process per run: the peak resident memory of eight simulated hours
// (`smithyard run --minutes 480 --quiet` on a fresh save), and how long a one-minute and a one-second run
// take from start to exit, most of which is starting: loading the program and its libraries, the shop and
// the save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Ended {
    bool ok = false;
    long peakKilobytes = 0;
};

// One `smithyard run` on a fresh save, its output thrown away.
Ended runOnFreshSave(const std::string& minutes) {
    const fs::path save =
        fs::temp_directory_path() / ("smithyard-program-bench-" + std::to_string(::getpid()));
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(save.string() + suffix);
    const std::string program = SMITHYARD_PROGRAM, saveText = save.string();
    std::vector<const char*> args = {"smithyard", "run",    "--minutes",      minutes.c_str(),
                                     "--quiet",   "--save", saveText.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&quiet);
    Ended ended;
    int status = 0;
    rusage usage{};
    if (failed == 0 && wait4(pid, &status, 0, &usage) == pid) {
        ended.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ended.peakKilobytes = usage.ru_maxrss;
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(saveText + suffix);
    return ended;
}

void BM_ProgramEightHoursPeakMemory(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        const Ended ended = runOnFreshSave("480");
        if (!ended.ok) state.SkipWithError("the run did not end well");
        peak = std::max(peak, ended.peakKilobytes);
    }
    state.counters["peak_resident_MB"] = static_cast<double>(peak) * 1024 / 1e6;
}
BENCHMARK(BM_ProgramEightHoursPeakMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ProgramOneMinuteRun(benchmark::State& state) {
    for (auto _ : state)
        if (!runOnFreshSave("1").ok) state.SkipWithError("the run did not end well");
}
BENCHMARK(BM_ProgramOneMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// Starting and ending, nearly all of it: one simulated second (60 frames) on a fresh save, the navmesh of the
// shop read from the cache folder that the first run leaves it in.
void BM_ProgramOneSecondRun(benchmark::State& state) {
    runOnFreshSave("0.0166667"); // leaves the navmesh in the cache, if it was not there yet
    for (auto _ : state)
        if (!runOnFreshSave("0.0166667").ok) state.SkipWithError("the run did not end well");
}
BENCHMARK(BM_ProgramOneSecondRun)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

} // namespace
