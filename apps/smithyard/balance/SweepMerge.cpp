/*
 * Joins the shards of a sweep in three stages, so that a bad shard is found before anything is
 * written. First the plans, the shares, the runs and the output folder are checked; then each run
 * is loaded into a SweepReport straight from its shard; last the runs are copied, the merged plan
 * is written and SweepCommand::report does the rest. A refused input or a run that does not read
 * ends in kExitUsage, a copy that fails in kExitReport.
 */
#include "apps/smithyard/balance/SweepMerge.h"

#include "apps/smithyard/balance/SweepCommand.h"
#include "apps/smithyard/balance/SweepFolder.h"
#include "apps/smithyard/balance/SweepPlan.h"
#include "apps/smithyard/balance/SweepReport.h"
#include "apps/smithyard/balance/SweepRunCheck.h"
#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <fmt/format.h>

#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

constexpr const char* kWho = "smithyard sweep merge";

// Thrown by the checks below and caught in run, which prints the message and returns kExitUsage.
// It does not derive from SweepPlanError, so it passes through the handlers that turn a plan's
// error into a refusal.
struct Refused {
    std::string message;
};

struct Shard {
    fs::path dir;
    SweepPlan plan;
};

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

Shard readShard(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw Refused{quoted(dir) + " is not a folder"};
    Shard shard{dir, {}};
    try {
        shard.plan = SweepPlan::load(dir / SweepFolder::kPlan);
    } catch (const SweepPlanError& e) {
        throw Refused{quoted(dir) + " is not a sweep's folder: " + e.what()};
    }
    // The mark is looked for after the plan is read, because the message names the shard by the
    // K/N found there.
    if (!fs::is_regular_file(dir / SweepFolder::kFinished, ec))
        throw Refused{fmt::format(
            "{} (shard {}/{}) has not finished: it has no {} (it was stopped, failed or "
            "is still running; `smithyard sweep ... --resume --out {}` finishes it)",
            quoted(dir), shard.plan.shard, shard.plan.shards, SweepFolder::kFinished, dir.string())};
    return shard;
}

// The shards are the N shares of one sweep, each once.
void checkShares(const std::vector<Shard>& shards) {
    // The first folder is what the others are measured against, so the list must hold at least
    // one.
    const Shard& first = shards.front();
    std::map<int, const Shard*> byShare;
    std::map<fs::path, const Shard*> byPlace;
    for (const Shard& s : shards) {
        std::error_code ec;
        // Paths are resolved before they are compared, so "a", "./a" and a link to it count as the
        // same folder.
        const fs::path place = fs::weakly_canonical(s.dir, ec);
        if (auto it = byPlace.find(place); it != byPlace.end())
            throw Refused{
                fmt::format("{} is given twice (also as {})", quoted(s.dir), quoted(it->second->dir))};
        byPlace[place] = &s;
        // Shards of one sweep differ in their share by nature, so the share is left out here and
        // checked on its own below.
        if (auto difference =
                s.plan.differenceFrom(first.plan, false, "in " + s.dir.string(), "in " + first.dir.string()))
            throw Refused{fmt::format("{} is a shard of another sweep than {} ({})", quoted(s.dir),
                                      quoted(first.dir), *difference)};
        // The shares only fit together when all were cut by the same N: 1/2 and 2/3 would overlap
        // and leave gaps.
        if (s.plan.shards != first.plan.shards)
            throw Refused{fmt::format("{} is shard {}/{}, but {} is shard {}/{}", quoted(s.dir), s.plan.shard,
                                      s.plan.shards, quoted(first.dir), first.plan.shard, first.plan.shards)};
        if (auto it = byShare.find(s.plan.shard); it != byShare.end())
            throw Refused{fmt::format("{} and {} are both shard {}/{} (the same share twice)",
                                      quoted(it->second->dir), quoted(s.dir), s.plan.shard, s.plan.shards)};
        byShare[s.plan.shard] = &s;
    }
    // The shares are distinct by now, so looking up each K from 1 to N is enough. With 1/3 and 3/3
    // given, K = 2 is not found and the message says that the folders hold 2 of the 3 shards.
    for (int k = 1; k <= first.plan.shards; ++k)
        if (!byShare.count(k))
            throw Refused{fmt::format("shard {}/{} is missing (the folders given hold {} of the {} shards)",
                                      k, first.plan.shards, byShare.size(), first.plan.shards)};
}

// Every run of each shard's share is there, finished and played with the sweep's inputs.
std::vector<SweepRun> runsOf(const Shard& s) {
    std::vector<SweepRun> runs;
    uint64_t index = 0;
    for (const SweepPlan::Variant& v : s.plan.variants) {
        for (uint64_t seed = s.plan.firstSeed;; ++seed, ++index) {
            if (s.plan.holds(index)) {
                const fs::path dir = SweepRunCheck::dirOf(s.dir, v.name, seed);
                // The first run with a problem ends the merge, and the message names shard,
                // variant and seed so that it can be found and played again.
                if (auto problem = SweepRunCheck::problem(dir, s.plan, v, seed))
                    throw Refused{fmt::format("{} (shard {}/{}): the run of {} seed {}: {}", quoted(s.dir),
                                              s.plan.shard, s.plan.shards, v.name, seed, *problem)};
                runs.push_back({v.name, seed, dir});
            }
            if (seed == s.plan.lastSeed) break;
        }
    }
    return runs;
}

// The merged folder: new, empty, one of the shards, or the merge of this same sweep before.
void checkOut(const fs::path& out, const std::vector<Shard>& shards) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(out, ec)) && !fs::is_directory(out, ec))
        throw Refused{"--out " + quoted(out) + " is not a folder"};
    if (!fs::exists(out, ec) || fs::is_empty(out, ec)) return;
    const fs::path place = fs::weakly_canonical(out, ec);
    // A shard may serve as the merged folder itself; its own runs then stay in place, see copyRun.
    for (const Shard& s : shards)
        if (fs::weakly_canonical(s.dir, ec) == place) return;
    try {
        SweepPlan there = SweepPlan::load(out / SweepFolder::kPlan);
        // The share is left out of the comparison, since an earlier merge is stored as 1/1 while
        // the shards are K/N.
        if (auto difference =
                there.differenceFrom(shards.front().plan, false, "in the folder", "in the shards"))
            throw Refused{"--out " + quoted(out) + " holds another sweep (" + *difference + ")"};
    } catch (const SweepPlanError& e) {
        throw Refused{"--out " + quoted(out) + " holds files that are not a sweep's (" + e.what() + ")"};
    }
}

// Only the run's regular files are copied: a link inside a shard could point anywhere.
void copyRun(const fs::path& from, const fs::path& into) {
    std::error_code ec;
    // When --out is one of the shards, a run's source and target are the same folder, and the
    // removal below would delete the run before it is copied.
    if (fs::weakly_canonical(from, ec) == fs::weakly_canonical(into, ec)) return;
    // The target is emptied first, so no file of an earlier merge stays among the run's own.
    fs::remove_all(into, ec);
    fs::create_directories(into, ec);
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        // is_regular_file follows a link to its target, so is_symlink has to be asked as well.
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        fs::copy_file(entry.path(), into / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) break;
    }
    if (ec) throw ReportError(quoted(into) + " cannot be written: " + ec.message());
}

} // namespace

int SweepMerge::run(const SweepMergeOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<Shard> shards;
    std::vector<SweepRun> runs;
    SweepPlan merged;
    std::vector<std::string> names;
    try {
        for (const fs::path& dir : o.shardDirs)
            shards.push_back(readShard(dir));
        checkShares(shards);
        for (const Shard& s : shards) {
            auto some = runsOf(s);
            runs.insert(runs.end(), some.begin(), some.end());
        }
        checkOut(o.out, shards);
        merged = shards.front().plan;
        // The merged plan stands for the whole sweep: at 1/1, holds is true for every index and
        // json leaves the shard out.
        merged.shard = merged.shards = 1;
        for (const SweepPlan::Variant& v : merged.variants)
            names.push_back(v.name);
    } catch (const Refused& r) {
        err << kWho << ": " << r.message << "\n";
        return kExitUsage;
    }
    // Read from the shards themselves, before anything is written: a file that does not read is a fault of
    // its shard.
    SweepReport result(names);
    try {
        for (const SweepRun& r : runs)
            result.add(r);
    } catch (const ReportError& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitUsage;
    }
    try {
        std::error_code ec;
        fs::create_directories(o.out / "runs", ec);
        // The old results and the finished mark go before the runs are copied, so a merge cut
        // short does not keep the mark of an earlier one.
        SweepFolder::removeResults(o.out);
        for (const SweepRun& r : runs)
            copyRun(r.dir, SweepRunCheck::dirOf(o.out, r.variant, r.seed));
        // Written after the copies: a shard used as --out keeps its own plan until the runs of the
        // others are in.
        ReportWriter::writeFile(o.out / SweepFolder::kPlan, merged.json().dump(2) + "\n");
    } catch (const ReportError& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }
    // With --quiet the comparison goes into a stream that is thrown away; errors still reach err.
    std::ostringstream quiet;
    return SweepCommand::report(result, o.out, runs.size(), o.quiet ? quiet : out, err, kWho);
}

} // namespace smithyard
