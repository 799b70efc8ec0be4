#include "apps/smithyard/balance/SweepCommand.h"

#include "apps/smithyard/balance/ChildRun.h"
#include "apps/smithyard/balance/ProgressBar.h"
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/balance/SweepReport.h"
#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/session/ContentOverrides.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "game/GameTypes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Variant> variantsOf(const SweepOptions& o) {
    return o.variants.empty() ? std::vector<Variant>{{"base", {}}} : o.variants;
}

fs::path runDir(const fs::path& out, const std::string& variant, uint64_t seed) {
    return out / "runs" / variant / ("seed-" + std::to_string(seed));
}

// What every shard of one sweep shares; the merge checks the shards agree on it.
nlohmann::ordered_json planOf(const SweepOptions& o) {
    nlohmann::ordered_json variants = nlohmann::ordered_json::array();
    for (const Variant& v : variantsOf(o)) {
        std::vector<std::string> sets;
        for (const Override& s : o.overrides)
            sets.push_back(s.text);
        for (const Override& s : v.overrides)
            sets.push_back(s.text);
        variants.push_back({{"name", v.name}, {"overrides", sets}});
    }
    return {{"scene", o.scene.string()}, {"minutes", o.minutes},      {"persona", personaName(o.persona)},
            {"frame_rate", o.frameRate}, {"first_seed", o.firstSeed}, {"last_seed", o.lastSeed},
            {"variants", variants}};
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

// Every override of every variant fits the shop, before a single run starts.
int checkOverrides(const SweepOptions& o, std::ostream& err) {
    nlohmann::json content;
    try {
        content = engine::ContentLoader::readJsonFile(o.scene);
    } catch (const engine::ContentError& e) {
        err << "smithyard sweep: the shop does not load: " << e.what() << "\n";
        return kExitContent;
    }
    const auto registry = game::gameRegistry();
    for (const Variant& v : variantsOf(o)) {
        Overrides all = o.overrides;
        all.insert(all.end(), v.overrides.begin(), v.overrides.end());
        nlohmann::json copy = content;
        try {
            ContentOverrides(registry, all).apply(copy);
        } catch (const OverrideError& e) {
            err << "smithyard sweep: variant " << v.name << ": " << e.what() << "\n";
            return kExitUsage;
        }
    }
    keepTheNavMesh(registry, content);
    return kExitOk;
}

// One run of the sweep: a fresh shop in its own folder, the sweep's overrides and then the variant's.
RunOptions runOf(const SweepOptions& o, const Variant& v, uint64_t seed, const fs::path& dir) {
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

int report(SweepReport& sweep, const fs::path& out, std::ostream& stdOut, std::ostream& err,
           const char* who) {
    try {
        sweep.write(out);
    } catch (const ReportError& e) {
        err << who << ": " << e.what() << "\n";
        return kExitReport;
    }
    stdOut << sweep.comparison() << std::flush;
    return kExitOk;
}

} // namespace

int SweepCommand::run(const SweepOptions& o, std::ostream& out, std::ostream& err) {
    if (const int code = checkOverrides(o, err); code != kExitOk) return code;
    std::error_code ec;
    fs::create_directories(o.out, ec);
    nlohmann::ordered_json plan = planOf(o);
    if (o.shards > 1) plan["shard"] = fmt::format("{}/{}", o.shard, o.shards);
    try {
        ReportWriter::writeFile(o.out / "sweep.json", plan.dump(2) + "\n");
    } catch (const ReportError& e) {
        err << "smithyard sweep: " << e.what() << "\n";
        return kExitReport;
    }

    std::vector<SweepRun> runs;
    std::vector<RunPool::Job> jobs;
    size_t index = 0;
    for (const Variant& v : variantsOf(o)) {
        for (uint64_t seed = o.firstSeed; seed <= o.lastSeed; ++seed, ++index) {
            if (static_cast<int>(index % static_cast<size_t>(o.shards)) != o.shard - 1) continue;
            const fs::path dir = runDir(o.out, v.name, seed);
            fs::remove_all(dir, ec); // every run starts a fresh shop
            fs::create_directories(dir, ec);
            runs.push_back({v.name, seed, dir});
            jobs.push_back(ChildRun::job(runOf(o, v, seed, dir), o.program, dir / "run.log"));
        }
    }
    const int atOnce = o.jobs > 0 ? o.jobs : RunPool::cores();
    ProgressBar bar(out, o.quiet, fmt::format("runs on {} core{}", atOnce, atOnce == 1 ? "" : "s"));
    const auto start = Clock::now();
    const auto codes = RunPool::run(jobs, atOnce, [&](size_t done, size_t total) {
        bar.show(done, total, std::chrono::duration<double>(Clock::now() - start).count());
    });
    bar.finish();
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == kExitOk) continue;
        err << fmt::format("smithyard sweep: the run of {} seed {} ended with exit {}: {}\n", runs[i].variant,
                           runs[i].seed, codes[i], ChildRun::lastLine(jobs[i].output));
        return codes[i] > 0 ? codes[i] : kExitReport;
    }
    std::vector<std::string> names;
    for (const Variant& v : variantsOf(o))
        names.push_back(v.name);
    SweepReport result(names);
    try {
        for (const SweepRun& r : runs)
            result.add(r);
    } catch (const ReportError& e) {
        err << "smithyard sweep: " << e.what() << "\n";
        return kExitReport;
    }
    return report(result, o.out, out, err, "smithyard sweep");
}

int SweepCommand::merge(const SweepMergeOptions& o, std::ostream& out, std::ostream& err) {
    const char* who = "smithyard sweep merge";
    nlohmann::ordered_json plan;
    std::vector<SweepRun> runs;
    for (const fs::path& shard : o.shardDirs) {
        nlohmann::ordered_json shardPlan;
        try {
            std::ifstream in(shard / "sweep.json");
            if (!in) throw std::runtime_error("no sweep.json");
            shardPlan = nlohmann::ordered_json::parse(in);
        } catch (const std::exception& e) {
            err << who << ": \"" << shard.string() << "\" is not a sweep's folder (" << e.what() << ")\n";
            return kExitUsage;
        }
        shardPlan.erase("shard");
        if (plan.is_null()) plan = shardPlan;
        if (shardPlan != plan) {
            err << who << ": \"" << shard.string() << "\" is a shard of another sweep than \""
                << o.shardDirs.front().string() << "\"\n";
            return kExitUsage;
        }
        for (const auto& v : shardPlan["variants"])
            for (auto seed = shardPlan["first_seed"].get<uint64_t>();
                 seed <= shardPlan["last_seed"].get<uint64_t>(); ++seed)
                if (fs::exists(runDir(shard, v["name"], seed) / "summary.json"))
                    runs.push_back({v["name"].get<std::string>(), seed, runDir(shard, v["name"], seed)});
    }
    std::vector<std::string> names;
    for (const auto& v : plan["variants"])
        names.push_back(v["name"].get<std::string>());
    const size_t expected =
        names.size() * (plan["last_seed"].get<uint64_t>() - plan["first_seed"].get<uint64_t>() + 1);
    if (runs.size() != expected) {
        err << fmt::format("{}: the shards hold {} of the sweep's {} runs (a shard missing, or run twice)\n",
                           who, runs.size(), expected);
        return kExitUsage;
    }
    std::error_code ec;
    fs::create_directories(o.out / "runs", ec);
    SweepReport result(names);
    try {
        for (SweepRun r : runs) {
            const fs::path into = runDir(o.out, r.variant, r.seed);
            if (fs::weakly_canonical(into, ec) != fs::weakly_canonical(r.dir, ec)) {
                fs::remove_all(into, ec);
                fs::create_directories(into.parent_path(), ec);
                fs::copy(r.dir, into, fs::copy_options::recursive, ec);
                if (ec) throw ReportError("\"" + into.string() + "\" cannot be written: " + ec.message());
            }
            r.dir = into;
            result.add(r);
        }
        ReportWriter::writeFile(o.out / "sweep.json", plan.dump(2) + "\n");
    } catch (const ReportError& e) {
        err << who << ": " << e.what() << "\n";
        return kExitReport;
    }
    return report(result, o.out, out, err, who);
}

} // namespace smithyard
