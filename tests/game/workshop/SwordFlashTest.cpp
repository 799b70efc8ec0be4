// A broken sword shows its repair one stage per blow: five stage looks one after the other, then the
// finished look in place of the broken parts; later blows change nothing.
#include "game/workshop/SwordFlash.h"
#include "engine/render/ParticleEffect.h"
#include "tests/game/workshop/WorkshopTestScene.h"

#include <gtest/gtest.h>

using namespace workshoptest;
using game::SwordFlash;

namespace {

// What a player would see of the sword at one moment, taken as plain values so that it can be
// compared with a row of the table.
struct Look {
    std::vector<bool> stages; // entries 0..5 of `sw` shown
    bool brokenShown;
    int sparks1;
    int sparks2;
};

Look lookOf(const SwordFlash& flash) {
    // `brokenShown` needs both broken parts to be active, so hiding just one of them already
    // counts as not shown.
    Look look{
        {}, flash.s1->activeSelf() && flash.s2->activeSelf(), flash.p1->playCount(), flash.p2->playCount()};
    for (const auto& node : flash.sw)
        look.stages.push_back(node->object().activeSelf());
    return look;
}

TEST(SwordFlashTest, EachBlowThroughTheTemplateEventAdvancesOneStageAndTheSixthFinishesTheSword) {
    World world(workshopContent({}));
    SwordFlash& flash = *world.spawn("BrokenSword", engine::Vec3(0.0f)).getComponent<SwordFlash>();
    const std::vector<bool> none(6, false);
    struct Case {
        int blows;
        std::vector<bool> stages;
        bool brokenShown;
        int sparks1, sparks2, stage;
    };
    // Rows must be in rising order of `blows`, because one sword goes through all of them and
    // blows cannot be taken back. The 9 row covers three blows after the finish.
    const std::vector<Case> cases = {
        {0, none, true, 0, 0, 0},
        {1, {true, false, false, false, false, false}, true, 1, 1, 1},
        {4, {true, true, true, true, false, false}, true, 4, 4, 4},
        {5, {true, true, true, true, true, false}, true, 5, 5, 5},
        {6, {false, false, false, false, false, true}, false, 6, 6, 6},
        {9, {false, false, false, false, false, true}, false, 6, 6, 6},
    };
    int blows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.blows) + " blows");
        // Strikes only the difference to the row before: from 1 to 4 it invokes the event three
        // times. Going through `ue1` also tests the binding written in the template.
        for (; blows < c.blows; ++blows)
            flash.ue1.invoke();
        const Look look = lookOf(flash);
        EXPECT_EQ(look.stages, c.stages);
        EXPECT_EQ(look.brokenShown, c.brokenShown);
        EXPECT_EQ(look.sparks1, c.sparks1);
        EXPECT_EQ(look.sparks2, c.sparks2);
        EXPECT_EQ(flash.i, c.stage);
    }
    EXPECT_TRUE(flash.p2->isPlaying()); // restarted, not left stopped, by the finishing blow
}

TEST(SwordFlashTest, ATemplateWithFewerLooksStillCountsItsStagesToTheEnd) {
    World world(workshopContent({}));
    SwordFlash& flash = *world.spawn("BrokenSword", engine::Vec3(0.0f)).getComponent<SwordFlash>();
    // Leaves stages three to six without a look of their own. The sixth blow must still hide the
    // broken parts and the earlier looks.
    flash.sw.resize(2);
    // Calls the method directly, as the event binding is already covered by the test above.
    for (int blow = 0; blow < 6; ++blow)
        flash.AnimateMaterial();
    EXPECT_EQ(flash.i, 6);
    EXPECT_FALSE(flash.s1->activeSelf());
    EXPECT_FALSE(flash.sw[0]->object().activeSelf());
}

} // namespace
