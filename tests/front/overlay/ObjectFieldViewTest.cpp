// The overlay's field view lists each component's fields as its field table does, with their values now:
// here a counter of the real shop, whose id the content sets.
#include "front/overlay/ObjectFieldView.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "game/GameTypes.h"
#include "game/shopfloor/Counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

TEST(ObjectFieldView, ACountersFieldsListItsIdWithItsValue) {
    const auto registry = game::gameRegistry();
    auto scene = engine::ContentLoader(registry).loadSceneFile(
        std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json", {});
    std::vector<int> ids;
    for (const game::Counter* counter : scene->findAll<game::Counter>()) {
        const auto rows = front::ObjectFieldView::fields(*counter);
        auto row =
            std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.name == "counterid"; });
        ASSERT_NE(row, rows.end()) << counter->object().path();
        EXPECT_EQ(row->value, std::to_string(counter->counterid)) << counter->object().path();
        ids.push_back(counter->counterid);
        EXPECT_EQ(rows.size(), counter->typeInfo().fields.size());
    }
    EXPECT_GE(ids.size(), 2u);
    EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end()) == ids.end()) << "each counter shows its own id";
}

} // namespace
