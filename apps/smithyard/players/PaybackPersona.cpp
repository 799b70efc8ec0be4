#include "apps/smithyard/players/PaybackPersona.h"

#include "apps/smithyard/balance/PaybackEstimate.h"
#include "engine/assembly/Scene.h"
#include "engine/store/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace smithyard {

ShopOffers::Offer* PaybackPersona::choose(engine::Scene& scene, std::vector<ShopOffers::Offer>& offers) {
    if (scene.time() < nextEstimate_) return nullptr;
    scene.store().save(); // the estimate plays on from the save as it is now
    PaybackSetup setup;
    setup.run = options_; // the same shop, save, frame rate, overrides and clock
    setup.run.minutes = kEstimateMinutes;
    setup.seeds = kEstimateSeeds;
    setup.firstSeed = options_.seed;
    std::string pattern = (fs::temp_directory_path() / "smithyard-careful-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return nullptr;
    setup.work = pattern;
    std::vector<PaybackOffer> asked;
    for (const ShopOffers::Offer& o : offers)
        asked.push_back({o.what, o.price});
    std::vector<PaybackLine> lines;
    try {
        lines = PaybackEstimate::estimate(setup, asked, ShopOffers::balance()); // all affordable now
    } catch (const std::exception&) {
        lines.clear(); // no estimate: buy nothing this time
    }
    std::error_code ec;
    fs::remove_all(setup.work, ec);
    if (lines.empty() || !lines.front().paybackMinutes) {
        nextEstimate_ = scene.time() + kWaitWhenNothingPays;
        return nullptr;
    }
    for (ShopOffers::Offer& o : offers)
        if (o.what == lines.front().offer.what) return &o;
    return nullptr;
}

} // namespace smithyard
