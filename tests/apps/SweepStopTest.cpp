// Stopping and resuming a sweep, the real program in a child: SIGTERM or SIGINT stops starting runs and
// ends those in flight with the signal's exit code; a kill -9 of the sweep leaves no run playing on;
// `--resume` then plays only what is missing and writes the very files of a sweep never stopped. Also
// what a sweep is allowed to start: the seeds as written, the runs at once as the CPUs given allow, and an
// --out that holds another sweep.
#include "apps/smithyard/balance/CpuShare.h"
#include "apps/smithyard/balance/SeedRange.h"
#include "apps/smithyard/balance/SweepCommand.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace smithyard;
using testing_support::ChildProcess;

namespace {

// Runs sweeps in a scratch folder and checks what stopping, killing, resuming or repeating them
// leaves behind. The signal tests launch the real program, wait until a file or a process shows it
// is under way, send the signal, then read the exit code, /proc and the out folder. The test of a
// reused out folder calls SweepCommand in this process instead. The rules for seed text and for
// runs at once are plain tables that need no folder.
class SweepStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("smithyard-stop-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One short run at a time: runs are still to start once the second is done, even in a fast build, and
    // the whole test stays short under the sanitizers.
    std::vector<std::string> sweepArgs(const fs::path& out) const {
        return {SMITHYARD_PROGRAM,
                "sweep",
                "--seeds",
                "1..10",
                "--minutes",
                "30",
                "--jobs",
                "1",
                "--quiet",
                "--scene",
                (fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json").string(),
                "--out",
                out.string()};
    }
    // The closure holds its own copy of `args`, and argv points into those strings, so they must
    // live until execv replaces the process.
    static std::unique_ptr<ChildProcess> start(std::vector<std::string> args) {
        return std::make_unique<ChildProcess>([args] {
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            // Reached only when execv fails. 127 differs from each code the tests expect: 0, 130
            // and 143.
            return 127;
        });
    }
    // Gives -1 when there is no status or when a signal killed the child, so a sweep that merely
    // dies of SIGTERM cannot pass for one that exits with 143.
    static int exitCode(std::optional<int> status) {
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    // Processes whose command line names `out`: the sweep's runs.
    static int runsPlaying(const fs::path& out) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            // Entries of /proc that are not processes, or whose process has just ended, read as an
            // empty string and are not counted.
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Arguments in cmdline end with a zero byte, so this looks for one ending in "run".
            // The sweep itself names `out` without "/runs/" after it and is not counted.
            if (cmdline.find(std::string("run") + '\0') != std::string::npos &&
                cmdline.find(out.string() + "/runs/") != std::string::npos)
                ++n;
        }
        return n;
    }
    static int folders(const fs::path& out) {
        int n = 0;
        // With an error code, a missing folder gives an empty iteration and a count of 0 instead
        // of an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out / "runs" / "base", ec))
            n += e.is_directory() ? 1 : 0;
        return n;
    }
    fs::path dir;
};

TEST_F(SweepStopTest, ASignalStopsTheSweepAndResumeFinishesItAsIfNeverStopped) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const fs::path out = dir / ("stopped-" + std::to_string(signal));
        auto sweep = start(sweepArgs(out));
        // Waiting for the second seed's summary puts the signal in the middle: some runs are done
        // and, with one job and ten seeds, others are still to start.
        ASSERT_TRUE(
            sweep->whileRunningUntil([&] { return fs::exists(out / "runs/base/seed-2/summary.json"); }));
        sweep->signal(signal);
        // SIGTERM is 15 and SIGINT is 2, so the codes are 143 and 130.
        EXPECT_EQ(exitCode(sweep->wait()), 128 + signal);
        EXPECT_EQ(runsPlaying(out), 0);
        // Ten seeds would make ten folders, so fewer means at least one run never started.
        EXPECT_LT(folders(out), 10) << "runs were started after the signal";
        EXPECT_FALSE(fs::exists(out / "sweep.csv"));
        EXPECT_FALSE(fs::exists(out / "finished.json"));

        auto args = sweepArgs(out);
        args.push_back("--resume");
        auto resumed = start(args);
        ASSERT_EQ(exitCode(resumed->wait()), 0);
        EXPECT_TRUE(fs::exists(out / "finished.json"));
    }
    // A sweep that was never interrupted, as the reference for both resumed ones.
    const fs::path whole = dir / "whole";
    ASSERT_EQ(exitCode(start(sweepArgs(whole))->wait()), 0);
    for (const char* file : {"sweep.csv", "percentiles.csv", "bands.svg"})
        for (const int signal : {SIGTERM, SIGINT})
            EXPECT_EQ(fileText(dir / ("stopped-" + std::to_string(signal)) / file), fileText(whole / file))
                << file;
}

TEST_F(SweepStopTest, RunsDieWithTheirSweepEvenAfterKillNine) {
    const fs::path out = dir / "killed";
    auto sweep = start(sweepArgs(out));
    ASSERT_TRUE(sweep->whileRunningUntil([&] { return runsPlaying(out) > 0; }));
    // SIGKILL cannot be caught, so the sweep has no chance to end its runs itself.
    sweep->signal(SIGKILL);
    sweep->wait();
    // At most 1000 waits of 10 ms, about ten seconds, ending as soon as no run is left.
    for (int i = 0; i < 1000 && runsPlaying(out) > 0; ++i) // a generous wait for a run to end its frame
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(runsPlaying(out), 0);
}

// A lone number counts from seed 1, so "20" is 1..20, while a range keeps both ends. The largest
// 64-bit value is accepted and the next one refused, not wrapped round to 0.
TEST(SweepSeedsTest, SeedsAreACountOrARangeOfUnsignedDecimals) {
    const struct {
        const char* text;
        bool ok;
        uint64_t first, last;
    } cases[] = {
        {"20", true, 1, 20},
        {"7..7", true, 7, 7},
        {"0..3", true, 0, 3},
        {"18446744073709551614..18446744073709551615", true, UINT64_MAX - 1, UINT64_MAX},
        {"-1", false, 0, 0},
        {"1..-1", false, 0, 0},
        {"+3", false, 0, 0},
        {" 3", false, 0, 0},
        {"0", false, 0, 0},
        {"5..2", false, 0, 0},
        {"1.5", false, 0, 0},
        {"18446744073709551616", false, 0, 0},
        {"1..", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto range = SeedRange::parse(c.text, problem);
        // Must be an ASSERT: a text wrongly refused or accepted ends the test here, before its
        // range is compared.
        ASSERT_EQ(range.has_value(), c.ok) << c.text;
        if (!range) {
            EXPECT_FALSE(problem.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(range->first, c.first) << c.text;
        EXPECT_EQ(range->last, c.last) << c.text;
    }
    // The full range holds one seed more than 64 bits can count, so the count stays at the maximum
    // instead of wrapping to 0.
    EXPECT_EQ((SeedRange{0, UINT64_MAX}.count()), UINT64_MAX);
}

// jobs(0) takes the number of CPUs, while an explicit number may exceed it, as 5 on 2 CPUs does,
// up to kMostPerCpu for each CPU. A Slurm value that is no number leaves the mask's count in
// force.
TEST(SweepJobsTest, RunsAtOnceFollowTheCpusGiven) {
    EXPECT_EQ(CpuShare::from(2, nullptr).jobs(0).atOnce, 2);
    EXPECT_EQ(CpuShare::from(2, nullptr).jobs(0).why, "2 CPUs in the affinity mask");
    EXPECT_EQ(CpuShare::from(16, "4").jobs(0).atOnce, 4);
    EXPECT_EQ(CpuShare::from(16, "4").jobs(0).why, "4 CPUs from SLURM_CPUS_PER_TASK");
    EXPECT_EQ(CpuShare::from(2, "32").cpus, 2); // a Slurm count above the mask is not there to use
    EXPECT_EQ(CpuShare::from(16, "abc").cpus, 16);
    EXPECT_EQ(CpuShare::from(2, nullptr).jobs(5).atOnce, 5);
    EXPECT_EQ(CpuShare::from(2, nullptr).jobs(10000).atOnce, 2 * CpuShare::kMostPerCpu);
    EXPECT_NE(CpuShare::from(2, nullptr).jobs(10000).why.find("capped"), std::string::npos);
}

TEST_F(SweepStopTest, AnOutThatHoldsAnotherSweepIsRefusedUnlessForced) {
    SweepOptions o;
    o.scene = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    o.program = SMITHYARD_PROGRAM;
    o.minutes = 1;
    o.firstSeed = 1;
    o.lastSeed = 3;
    o.quiet = true;
    o.out = dir / "out";
    std::ostringstream out, err;
    ASSERT_EQ(SweepCommand::run(o, out, err), kExitOk) << err.str();
    // Seeds 2..3 lie wholly inside the 1..3 already played, yet the folder still counts as another
    // sweep's.
    o.firstSeed = 2;
    EXPECT_EQ(SweepCommand::run(o, out, err), kExitUsage);
    EXPECT_NE(err.str().find("it holds another sweep (seeds: 1..3 in the folder, 2..3 asked)"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::exists(o.out / "runs/base/seed-1"));

    // Seed 1 is outside the new range, so its old folder must go, or it would sit among runs it
    // does not belong to.
    o.force = true;
    ASSERT_EQ(SweepCommand::run(o, out, err), kExitOk) << err.str();
    EXPECT_FALSE(fs::exists(o.out / "runs/base/seed-1")) << "a stale run kept beside the new ones";
    EXPECT_TRUE(fs::exists(o.out / "runs/base/seed-3/summary.json"));

    std::ofstream(dir / "notes.txt") << "someone's notes";
    o.force = false;
    // This folder holds the notes and the earlier sweep's subfolder; the refusal must leave the
    // notes where they are.
    o.out = dir;
    EXPECT_EQ(SweepCommand::run(o, out, err), kExitUsage);
    EXPECT_NE(err.str().find("holds files that are not a sweep's"), std::string::npos) << err.str();
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

} // namespace
