#include "apps/smithyard/balance/PaybackCommand.h"

#include "apps/smithyard/session/ContentOverrides.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/RunOptions.h"
#include "apps/smithyard/shop/ShopOffers.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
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
                             std::vector<PaybackOffer>& offers, std::ostream& err) {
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
    settings.navMeshCacheFolder = defaultCacheFolder();
    settings.shown = false;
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
    for (const ShopOffers::Offer& offer : ShopOffers::affordable(*scene))
        offers.push_back({offer.what, offer.price});
    return kExitOk;
}

int PaybackCommand::run(const PaybackOptions& o, std::ostream& out, std::ostream& err) {
    if (!fs::is_regular_file(o.save)) {
        err << kWho << ": no save at \"" << o.save.string() << "\"\n";
        return kExitSave;
    }
    WorkFolder work;
    std::error_code ec;
    const fs::path base = work.path() / "save.sqlite", look = work.path() / "look.sqlite";
    fs::copy_file(o.save, base, ec);
    if (!ec) fs::copy_file(o.save, look, ec);
    if (work.path().empty() || ec) {
        err << kWho << ": the save cannot be copied to a work folder" << (ec ? ": " + ec.message() : "")
            << "\n";
        return kExitReport;
    }
    std::vector<PaybackOffer> offers;
    if (const int code = offersIn(o, look, offers, err); code != kExitOk) return code;

    PaybackSetup setup;
    setup.scene = o.scene;
    setup.save = base;
    setup.minutes = o.minutes;
    setup.seeds = o.seeds;
    setup.frameRate = o.frameRate;
    setup.overrides = o.overrides;
    setup.jobs = o.jobs;
    setup.program = o.program;
    setup.work = work.path() / "runs";
    try {
        out << PaybackEstimate::table(PaybackEstimate::estimate(setup, offers), o.minutes, o.seeds)
            << std::flush;
    } catch (const std::exception& e) {
        err << kWho << ": " << e.what() << "\n";
        return kExitReport;
    }
    return kExitOk;
}

} // namespace smithyard
