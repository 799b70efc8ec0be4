/*
 * Builds the shop in steps that lean on each other: content, save file, guarded store over that
 * file, then the scene, which saves through the guarded store. A content or store error caught on
 * the way becomes one line on err and an exit code in place of the shop.
 */
#include "apps/smithyard/session/ShopLoader.h"

#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/RunOptions.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/store/StoreError.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <ostream>

namespace smithyard {

namespace {
// Epoch seconds shifted by the zone's offset, so reading them as UTC gives local time: at UTC+2,
// 7200 is added.
double localEpochNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
}
} // namespace

std::variant<LoadedShop, int> ShopLoader::load(const std::filesystem::path& scene,
                                               const std::filesystem::path& save, uint64_t seed,
                                               engine::Log& log, std::ostream& err,
                                               const std::string& command) {
    nlohmann::json content;
    try {
        content = engine::ContentLoader::readJsonFile(scene);
    } catch (const engine::ContentError& e) {
        err << command << ": the shop does not load: " << e.what() << "\n";
        return kExitContent;
    }
    LoadedShop shop;
    try {
        shop.file = std::make_unique<engine::SqliteStore>(save);
    } catch (const engine::StoreError& e) {
        err << command << ": " << e.what() << " (the file was left as it is)\n";
        return kExitSave;
    }
    // The store can warn long after load has returned, so command is captured by copy, while err
    // is a reference and must outlive the shop.
    shop.store =
        std::make_unique<engine::GuardedStore>(*shop.file, [&err, command](const engine::StoreError& e) {
            err << command << ": warning: " << e.what()
                << "; playing on, the progress is kept and saved at the next chance\n";
        });
    const auto registry = game::gameRegistry();
    engine::SceneSettings settings;
    settings.seed = seed;
    // A raw pointer that stays good when shop is moved to the caller: the move hands over the
    // unique_ptr, not the store's address.
    settings.store = shop.store.get();
    settings.log = &log;
    settings.startEpochSeconds = localEpochNow();
    settings.navMeshCacheFolder = defaultCacheFolder();
    try {
        shop.scene = engine::ContentLoader(registry).loadScene(content, settings);
    } catch (const engine::ContentError& e) {
        // Returning here destroys shop's members in reverse order, the guarded store before the
        // file it wraps.
        err << command << ": the shop does not load: " << scene.string()
            << (e.place().empty() ? "" : ": " + e.place()) << ": " << e.problem() << "\n";
        return kExitContent;
    }
    return shop;
}

} // namespace smithyard
