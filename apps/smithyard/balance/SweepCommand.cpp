/*
 * Plays every variant of a shop over the same seeds and reports how they compare. run() goes
 * through its stages in a fixed order: check the options, try the overrides, prepare the folder,
 * pick the runs to play, play them, and write the report. The first stage that fails ends the
 * command with its exit code, so the output folder is not touched before the options and overrides
 * have passed. The runs are child processes that leave their results in folders of their own,
 * which lets a stopped sweep be taken up again.
 */
#include "apps/smithyard/balance/SweepCommand.h"

#include "apps/smithyard/balance/ChildRun.h"
#include "apps/smithyard/balance/CpuShare.h"
#include "apps/smithyard/balance/ProgressBar.h"
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/balance/SeedRange.h"
#include "apps/smithyard/balance/SweepFolder.h"
#include "apps/smithyard/balance/SweepMerge.h"
#include "apps/smithyard/balance/SweepPlan.h"
#include "apps/smithyard/balance/SweepReport.h"
#include "apps/smithyard/balance/SweepRunCheck.h"
#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/session/ContentHash.h"
#include "apps/smithyard/session/ContentOverrides.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/StopSignals.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "game/GameTypes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

constexpr const char* kWho = "smithyard sweep";
using Clock = std::chrono::steady_clock;

// A sweep without variants is played as a single one, "base", with no overrides, so the list is
// never empty.
std::vector<Variant> variantsOf(const SweepOptions& o) {
    return o.variants.empty() ? std::vector<Variant>{{"base", {}}} : o.variants;
}

// The shop loaded once before the runs start leaves its navmesh in the cache for all of them, rather than
// each building its own at once. A shop that does not load is left for the runs to report.
void keepTheNavMesh(const engine::ComponentRegistry& registry, const nlohmann::json& content) {
    engine::SceneSettings settings;
    settings.navMeshCacheFolder = defaultCacheFolder();
    settings.shown = false;
    try {
        engine::ContentLoader(registry).loadScene(content, settings);
    } catch (const engine::ContentError&) {
    }
}

// Every override of every variant fits the shop, before a single run starts; the content's hash is what
// the sweep's runs must all have been played on.
int checkOverrides(const SweepOptions& o, std::string& contentHash, std::ostream& err) {
    nlohmann::json content;
    try {
        content = engine::ContentLoader::readJsonFile(o.scene);
    } catch (const engine::ContentError& e) {
        err << kWho << ": the shop does not load: " << e.what() << "\n";
        return kExitContent;
    }
    // Hashed before any override is applied, so all variants share one hash.
    contentHash = ContentHash::of(content);
    const auto registry = game::gameRegistry();
    for (const Variant& v : variantsOf(o)) {
        // The same order as in runOf(): the sweep's overrides, then the variant's. What is tried
        // here is what the runs will be given.
        Overrides all = o.overrides;
        all.insert(all.end(), v.overrides.begin(), v.overrides.end());
        // A fresh copy for each variant, so that one variant's overrides do not carry over into
        // the next.
        nlohmann::json copy = content;
        try {
            ContentOverrides(registry, all).apply(copy);
        } catch (const OverrideError& e) {
            err << kWho << ": variant " << v.name << ": " << e.what() << "\n";
            return kExitUsage;
        }
    }
    // Left until every variant has passed, so a mistyped override is reported without first
    // waiting for the shop to load.
    keepTheNavMesh(registry, content);
    return kExitOk;
}

// One run of the sweep: a fresh shop in its own folder, the sweep's overrides and then the variant's.
RunOptions runOf(const SweepOptions& o, const Variant& v, uint64_t seed, const fs::path& dir) {
    // Fields not set here keep the defaults of RunOptions.
    RunOptions run;
    run.scene = o.scene;
    run.save = dir / "save.sqlite";
    run.minutes = o.minutes;
    run.persona = o.persona;
    run.seed = seed;
    run.frameRate = o.frameRate;
    run.reportDir = dir;
    run.briefReport = !o.fullReports;
    run.quiet = true;
    run.overrides = o.overrides;
    run.overrides.insert(run.overrides.end(), v.overrides.begin(), v.overrides.end());
    return run;
}

// The runs of this shard, in sweep order; with `resume`, those already finished are marked so.
struct Work {
    // Holds the finished runs too, since the report is made from all of them.
    std::vector<SweepRun> runs;
    std::vector<size_t> toPlay; // indexes into runs
};

Work workOf(const SweepPlan& plan, const fs::path& out, bool resume) {
    Work work;
    uint64_t index = 0;
    for (const SweepPlan::Variant& v : plan.variants) {
        for (uint64_t seed = plan.firstSeed;; ++seed, ++index) {
            if (plan.holds(index)) {
                const fs::path dir = SweepRunCheck::dirOf(out, v.name, seed);
                // A run is skipped only when resuming and when the check finds no problem with its
                // folder. The size is taken before the push below, so it is the index this run is
                // about to get.
                if (!resume || SweepRunCheck::problem(dir, plan, v, seed))
                    work.toPlay.push_back(work.runs.size());
                work.runs.push_back({v.name, seed, dir});
            }
            if (seed == plan.lastSeed) break; // a range that ends at 2^64 - 1 must not wrap
        }
    }
    return work;
}

// Returns a reference into the caller's list, which must outlive it and must not be empty. The
// first variant is the fallback for a name that is not found.
const Variant& variantNamed(const std::vector<Variant>& variants, const std::string& name) {
    for (const Variant& v : variants)
        if (v.name == name) return v;
    return variants.front();
}

int stopped(int signal, const Work& work, const std::vector<int>& codes, const fs::path& out,
            std::ostream& err) {
    // Runs skipped as finished count along with those that ended well just now: of 20 runs with 12
    // to play, 5 ending with kExitOk make 8 + 5 = 13.
    size_t finished = work.runs.size() - work.toPlay.size();
    for (int code : codes)
        finished += code == kExitOk ? 1 : 0;
    err << fmt::format("{}: stopped by {} with {} of {} runs finished; `--resume --out {}` plays the rest\n",
                       kWho,
                       signal == SIGINT    ? "SIGINT"
                       : signal == SIGTERM ? "SIGTERM"
                                           : "SIGHUP",
                       finished, work.runs.size(), out.string());
    return StopSignals::exitCode(signal);
}

int play(const SweepOptions& o, Work& work, std::ostream& out, std::ostream& err) {
    const auto choice = CpuShare::ofThisProcess().jobs(o.jobs);
    // Held here for as long as the pool runs, because variantNamed() hands out references into it.
    const std::vector<Variant> variants = variantsOf(o);
    const size_t total = work.runs.size(), already = total - work.toPlay.size();
    std::string what = fmt::format("runs, {} at once ({})", choice.atOnce, choice.why);
    if (already > 0) what += fmt::format(", {} finished before", already);
    ProgressBar bar(out, o.quiet, what);
    const auto start = Clock::now();
    const auto outcome = RunPool::run(
        work.toPlay.size(),
        [&](size_t i) {
            // The pool counts through toPlay, not through runs, hence the double index.
            const SweepRun& r = work.runs[work.toPlay[i]];
            std::error_code ec;
            fs::remove_all(r.dir, ec); // every run starts a fresh shop; its folder is made as it starts
            fs::create_directories(r.dir, ec);
            return ChildRun::job(runOf(o, variantNamed(variants, r.variant), r.seed, r.dir), o.program,
                                 r.dir / "run.log");
        },
        choice.atOnce,
        [&](size_t done, size_t) {
            // The pool knows only the runs it was given; with 8 of 20 finished before, the first
            // to end shows as 9/20.
            bar.show(already + done, total, std::chrono::duration<double>(Clock::now() - start).count());
        });
    bar.finish();
    // Comes before the codes are looked at: after a stop they include interrupted and unstarted
    // runs, which would be reported as a failure.
    if (outcome.stopSignal) return stopped(outcome.stopSignal, work, outcome.codes, o.out, err);
    for (size_t i = 0; i < outcome.codes.size(); ++i) {
        const int code = outcome.codes[i];
        if (code == kExitOk) continue;
        const SweepRun& r = work.runs[work.toPlay[i]];
        err << fmt::format("{}: the run of {} seed {} ended with exit {}: {}\n", kWho, r.variant, r.seed,
                           code, ChildRun::lastLine(r.dir / "run.log"));
        // Only the first failure in sweep order is told, after the whole batch has ended. A
        // negative code, such as -1 for a run that could not start, becomes kExitReport.
        return code > 0 ? code : kExitReport;
    }
    return kExitOk;
}

} // namespace

int SweepCommand::report(SweepReport& sweep, const fs::path& out, uint64_t runs, std::ostream& stdOut,
                         std::ostream& err, const char* who) {
    try {
        // The folder is marked finished only once the report is written, so a write that throws
        // ReportError leaves it unmarked.
        sweep.write(out);
        SweepFolder::markFinished(out, runs);
    } catch (const ReportError& e) {
        err << who << ": " << e.what() << "\n";
        return kExitReport;
    }
    stdOut << sweep.comparison() << sweep.stallNotes() << std::flush;
    return kExitOk;
}

int SweepCommand::run(const SweepOptions& o, std::ostream& out, std::ostream& err) {
    if (o.resume && o.force) {
        err << kWho << ": --resume keeps what --force would clear: give one of them\n";
        return kExitUsage;
    }
    // Made with no content hash at first, as the size check needs none; checkOverrides() fills it
    // in before the plan is compared or written.
    SweepPlan plan = SweepPlan::of(o, "");
    if (plan.runs() > SweepPlan::kMostRuns) {
        err << fmt::format("{}: {} variant(s) of {} seed(s) is more than {} runs: sweep fewer seeds, or in "
                           "several sweeps\n",
                           kWho, plan.variants.size(), SeedRange{o.firstSeed, o.lastSeed}.count(),
                           SweepPlan::kMostRuns);
        return kExitUsage;
    }
    if (const int code = checkOverrides(o, plan.contentHash, err); code != kExitOk) return code;
    bool resumed = false;
    try {
        // With both flags refused above, the order of these choices does not matter.
        const auto reuse = o.resume  ? SweepFolder::Reuse::Resume
                           : o.force ? SweepFolder::Reuse::Force
                                     : SweepFolder::Reuse::Refuse;
        // What prepare() answers, not the --resume flag, decides whether workOf() looks for
        // finished runs.
        resumed = SweepFolder::prepare(o.out, plan, reuse);
        // Written before the first run, so the plan is in the folder even if the sweep is stopped
        // midway.
        ReportWriter::writeFile(o.out / SweepFolder::kPlan, plan.json().dump(2) + "\n");
    } catch (const SweepFolderError& e) {
        err << kWho << ": " << e.what() << "\n";
        return e.code;
    } catch (const ReportError& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }

    Work work = workOf(plan, o.out, resumed);
    // A stop or a failed run returns here, before any report is written.
    if (const int code = play(o, work, out, err); code != kExitOk) return code;
    std::vector<std::string> names;
    for (const SweepPlan::Variant& v : plan.variants)
        names.push_back(v.name);
    SweepReport result(names);
    try {
        // Goes through all the runs of the shard, so a resumed sweep also reports those played
        // earlier.
        for (const SweepRun& r : work.runs)
            result.add(r);
    } catch (const ReportError& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }
    return report(result, o.out, work.runs.size(), out, err, kWho);
}

int SweepCommand::merge(const SweepMergeOptions& o, std::ostream& out, std::ostream& err) {
    return SweepMerge::run(o, out, err);
}

} // namespace smithyard
