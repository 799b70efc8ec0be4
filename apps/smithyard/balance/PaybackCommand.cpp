#include "apps/smithyard/balance/PaybackCommand.h"

#include "apps/smithyard/balance/RunPool.h"

#include "apps/smithyard/session/ContentOverrides.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/shop/ShopOffers.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "game/GameTypes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace smithyard {

namespace {
constexpr const char* kWho = "smithyard payback";
constexpr double kLookSeconds = 0.5; // long enough for the shop to set itself up from the save

// A folder of its own under the temporary directory, removed when done.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "smithyard-payback-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};
} // namespace

int PaybackCommand::offersIn(const PaybackOptions& o, const fs::path& saveCopy,
                             std::vector<PaybackOffer>& offers, double& coins, std::ostream& err) {
    const auto registry = game::gameRegistry();
    ContentOverrides overrides(registry, o.overrides);
    nlohmann::json content;
    try {
        content = engine::ContentLoader::readJsonFile(o.scene);
        overrides.apply(content);
    } catch (const engine::ContentError& e) {
        err << kWho << ": the shop does not load: " << e.what() << "\n";
        return kExitContent;
    } catch (const OverrideError& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitUsage;
    }
    std::unique_ptr<engine::SqliteStore> store;
    try {
        store = std::make_unique<engine::SqliteStore>(saveCopy);
    } catch (const engine::StoreError& e) {
        err << kWho << ": the save cannot be read: " << e.what() << " (the file was left as it is)\n";
        return kExitSave;
    }
    engine::SceneSettings settings;
    settings.store = store.get();
    std::unique_ptr<engine::Scene> scene;
    try {
        scene = engine::ContentLoader(registry).loadScene(content, settings);
    } catch (const engine::ContentError& e) {
        err << kWho << ": "
            << (overrides.explain(e) ? *overrides.explain(e)
                                     : "the shop does not load: " + std::string(e.what()))
            << "\n";
        return overrides.explain(e) ? kExitUsage : kExitContent;
    }
    const float dt = static_cast<float>(1.0 / o.frameRate);
    while (scene->time() < kLookSeconds)
        scene->step(dt);
    for (const ShopOffers::Offer& offer : ShopOffers::all(*scene))
        offers.push_back({offer.what, offer.price});
    coins = ShopOffers::balance();
    return kExitOk;
}

// The save to start from: a copy of the one given, or one made by the greedy player from a fresh shop.
int PaybackCommand::startingSave(const PaybackOptions& o, const fs::path& base, std::ostream& err) {
    std::error_code ec;
    if (!o.minutesIn) {
        fs::copy_file(o.save, base, ec);
        if (ec) err << kWho << ": the save cannot be copied to a work folder: " << ec.message() << "\n";
        return ec ? kExitReport : kExitOk;
    }
    RunPool::Job job;
    job.args = {o.program.empty() ? RunPool::self() : o.program,
                "run",
                "--scene",
                o.scene.string(),
                "--save",
                base.string(),
                "--minutes",
                fmt::format("{}", *o.minutesIn),
                "--persona",
                "greedy",
                "--seed",
                std::to_string(o.firstSeed),
                "--frame-rate",
                fmt::format("{}", o.frameRate),
                "--quiet"};
    for (const Override& s : o.overrides)
        job.args.insert(job.args.end(), {"--set", s.text});
    job.output = base.parent_path() / "made.log";
    const int code = RunPool::run({job}, 1, nullptr).front();
    if (code != kExitOk) {
        std::ifstream in(job.output);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        err << kWho << ": the greedy play to minute " << *o.minutesIn << " ended with exit " << code << ": "
            << last << "\n";
    }
    return code;
}

int PaybackCommand::run(const PaybackOptions& o, std::ostream& out, std::ostream& err) {
    if (!o.minutesIn && !fs::is_regular_file(o.save)) {
        err << kWho << ": no save at \"" << o.save.string() << "\"\n";
        return kExitSave;
    }
    WorkFolder work;
    if (work.path().empty()) {
        err << kWho << ": no work folder can be made under " << fs::temp_directory_path().string() << "\n";
        return kExitReport;
    }
    std::error_code ec;
    const fs::path base = work.path() / "save.sqlite", look = work.path() / "look.sqlite";
    if (const int code = startingSave(o, base, err); code != kExitOk) return code;
    fs::copy_file(base, look, ec);
    if (ec) {
        err << kWho << ": the save cannot be copied to a work folder: " << ec.message() << "\n";
        return kExitReport;
    }
    std::vector<PaybackOffer> offers;
    double coins = 0;
    if (const int code = offersIn(o, look, offers, coins, err); code != kExitOk) return code;

    PaybackSetup setup;
    setup.scene = o.scene;
    setup.save = base;
    setup.minutes = o.minutes;
    setup.seeds = o.seeds;
    setup.firstSeed = o.firstSeed;
    setup.frameRate = o.frameRate;
    setup.overrides = o.overrides;
    setup.jobs = o.jobs;
    setup.program = o.program;
    setup.work = work.path() / "runs";
    try {
        out << PaybackEstimate::table(PaybackEstimate::estimate(setup, offers, coins), o.minutes, o.seeds)
            << std::flush;
    } catch (const std::exception& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

} // namespace smithyard
