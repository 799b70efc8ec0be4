// The observer keeps a timeline row per simulated second only when asked: a long run without a report
// must not grow for nothing.
#include "apps/smithyard/report/RunObserver.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(RunObserverTest, KeepsTheTimelineOnlyWhenAsked) {
    const auto registry = game::gameRegistry();
    for (const bool keep : {false, true}) {
        auto scene = engine::ContentLoader(registry).loadSceneFile(
            std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json", {});
        smithyard::RunObserver observer(*scene, keep);
        for (int frame = 0; frame < 3 * 60; ++frame) {
            scene->step(1.0f / 60);
            observer.afterFrame();
        }
        EXPECT_EQ(observer.timeline().size(), keep ? 3u : 0u);
        EXPECT_GT(observer.current().time, 2.9);
    }
}

} // namespace
