// The observer keeps a timeline row per simulated second only when asked: a long run without a report
// must not grow for nothing.
#include "apps/smithyard/report/RunObserver.h"
#include "apps/smithyard/session/ShopSession.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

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
        EXPECT_GT(session->observer().current().time, 2.9);
    }
}

} // namespace
