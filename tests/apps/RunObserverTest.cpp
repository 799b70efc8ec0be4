// The observer keeps a timeline row per simulated second only when asked: a long run without a report
// must not grow for nothing. It wants only the log lines it counts, so the game may leave the others unmade.
#include "apps/smithyard/report/RunObserver.h"
#include "apps/smithyard/session/ShopSession.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Opens a shop session from the shipped content on an in-memory store, calls observe on it, and
// checks what the observer and the scene's log then say. The first test drives the frames by hand,
// a scene step followed by afterFrame, and reads the observer; the second plays no frame and only
// asks the log which line prefixes it wants.
TEST(RunObserverTest, KeepsTheTimelineOnlyWhenAsked) {
    const auto shop = engine::ContentLoader::readJsonFile(std::filesystem::path(SMITHYARD_SOURCE_DIR) /
                                                          "content" / "shop.json");
    for (const bool keep : {false, true}) {
        engine::MemoryStore store;
        auto session = smithyard::ShopSession::openOn(shop, store);
        session->observe(keep);
        for (int frame = 0; frame < 3 * 60; ++frame) {
            session->scene().step(1.0f / 60);
            session->afterFrame();
        }
        EXPECT_EQ(session->observer().timeline().size(), keep ? 3u : 0u);
        // Checked for both values of keep: without a timeline the observer must still follow the
        // run. The bound sits a little under the 3 seconds played because 1/60 has no exact float
        // value.
        EXPECT_GT(session->observer().current().time, 2.9);
    }
}

TEST(RunObserverTest, WantsEveryLineItCountsAndNoOther) {
    const auto shop = engine::ContentLoader::readJsonFile(std::filesystem::path(SMITHYARD_SOURCE_DIR) /
                                                          "content" / "shop.json");
    engine::MemoryStore store;
    auto session = smithyard::ShopSession::openOn(shop, store);
    const engine::Log& log = session->scene().log();
    EXPECT_FALSE(log.wants("Add Coin")) << "no sink yet: no line goes anywhere";
    session->observe(false);
    struct Case {
        const char* prefix;
        bool wanted;
    };
    // A prefix is wanted as long as the full line could still be a counted one. "Add" is wanted
    // because "Add Coin" begins with it, and "<color=RED>" because "Standing First" may follow,
    // while "<color=RED>No First</color> " has already parted from that line.
    for (const Case& c : {Case{"Add Coin", true}, Case{"Add", true}, Case{"MakeSword", true},
                          Case{"<color=RED>Standing First</color>", true}, Case{"<color=RED>", true},
                          Case{"Activate Counter: ", true}, Case{"Activate Counter: Counter2", true},
                          Case{"Start Following ", false}, Case{"<color=RED>No First</color> ", false},
                          Case{"CurrentJob", false}, Case{"<color=green> Reached </color>", false},
                          Case{"QUEUE TURN", false}})
        EXPECT_EQ(log.wants(c.prefix), c.wanted) << c.prefix;
}

} // namespace
