#pragma once
// ShopLoader: reads the shop, opens the save and loads the shop on it for `smithyard play`, the way
// `smithyard run` does, so a game played in the window continues headless and the other way round: the
// content is read before the save is opened (a mistake leaves no save behind), a save that cannot be read
// is left exactly as it is (exit 4), content that does not load names the place (exit 3), and a save that
// fails while playing warns once and is tried again.
#include "engine/assembly/Scene.h"
#include "engine/store/GuardedStore.h"
#include "engine/store/SqliteStore.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>

namespace engine {
class Log;
}

namespace smithyard {

struct LoadedShop {
    std::unique_ptr<engine::SqliteStore> file;
    std::unique_ptr<engine::GuardedStore> store; // what the game saves to
    std::unique_ptr<engine::Scene> scene;        // declared last: it goes first
};

class ShopLoader {
public:
    // The shop, or the exit code after one line on `err` that starts with `command`.
    static std::variant<LoadedShop, int> load(const std::filesystem::path& scene,
                                              const std::filesystem::path& save, uint64_t seed,
                                              engine::Log& log, std::ostream& err,
                                              const std::string& command);
};

} // namespace smithyard
