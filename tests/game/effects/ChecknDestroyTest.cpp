// The pile clean-up: every 3 s from 1 s, a pile past six pieces goes to the dump, where it lies hidden.
#include "game/effects/ChecknDestroy.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using game::ChecknDestroy;

namespace {

constexpr float kDt = 0.02f;

class ChecknDestroyTest : public ::testing::Test {
protected:
    ChecknDestroyTest() {
        scene.log().attach(sink);
        pile = &makePile("Pile");
    }
    // A pile, turned and shrunk, with its dump somewhere else, turned another way.
    ChecknDestroy& makePile(const std::string& name) {
        SceneObject& dumpObject = scene.createObject(name + "Dump");
        dumpObject.node().setPosition({20, -5, 0});
        // The pile and the dump differ in place, turn and scale, so a piece moved without
        // adjusting its local values would visibly jump.
        dumpObject.node().setEulerAngles({0, 90, 0});
        SceneObject& pileObject = scene.createObject(name);
        pileObject.node().setPosition({1, 0, 2});
        pileObject.node().setEulerAngles({0, 30, 0});
        pileObject.node().setLocalScale(Vec3(0.5f));
        auto& clearer = pileObject.addComponent<ChecknDestroy>();
        clearer.dump.reset(&dumpObject.node());
        return clearer;
    }
    std::vector<SceneObject*> addPieces(ChecknDestroy& to, int count) {
        std::vector<SceneObject*> pieces;
        for (int i = 0; i < count; ++i) {
            SceneObject& piece = scene.createObject("Piece" + std::to_string(i), &to.node());
            // The pieces are spread out, so a mix-up between two of them shows in their positions.
            piece.node().setLocalPosition({0.2f * i, 0.1f * i, 0});
            pieces.push_back(&piece);
        }
        return pieces;
    }
    Scene scene;
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    ChecknDestroy* pile = nullptr;
};

TEST_F(ChecknDestroyTest, SixPiecesStayAndSevenGoToTheDumpWhereTheyLay) {
    // Six is the largest pile that stays and seven the smallest that goes, so the pair pins down
    // the limit.
    for (int count : {6, 7}) {
        SCOPED_TRACE(std::to_string(count) + " pieces");
        sink->clear();
        ChecknDestroy& clearer = makePile("Pile" + std::to_string(count));
        const std::vector<SceneObject*> pieces = addPieces(clearer, count);
        struct Placement {
            Vec3 position, scale;
            Quat rotation;
        };
        // World values are noted before the move, since the local ones have to change when the
        // parent does.
        std::vector<Placement> before;
        for (SceneObject* p : pieces)
            before.push_back({p->node().position(), p->node().lossyScale(), p->node().rotation()});

        // Called directly, without stepping the scene, so the timer plays no part here.
        clearer.someFunc();

        const bool cleared = count > 6;
        EXPECT_EQ(clearer.node().childCount(), cleared ? 0 : count);
        EXPECT_EQ(clearer.dump->childCount(), cleared ? count : 0);
        // A clean-up logs one line for the whole pile, not one for each piece, and a pile that
        // stays logs nothing.
        EXPECT_EQ(sink->lines(),
                  cleared ? std::vector<std::string>{"Cash Stack Cleared"} : std::vector<std::string>{});
        for (size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            const Node& n = pieces[i]->node();
            EXPECT_EQ(pieces[i]->activeSelf(), !cleared);
            EXPECT_NEAR(glm::distance(n.position(), before[i].position), 0.0f, 1e-4f);
            // The pile is scaled by 0.5 and the dump is not, so a piece's local scale has to be
            // halved for its world size to stay the same.
            EXPECT_NEAR(glm::distance(n.lossyScale(), before[i].scale), 0.0f, 1e-4f);
            EXPECT_NEAR(std::abs(glm::dot(n.rotation(), before[i].rotation)), 1.0f, 1e-4f);
        }
    }
}

TEST_F(ChecknDestroyTest, LooksAtThePileEveryThreeSecondsFromOneSecond) {
    addPieces(*pile, 7);
    // 49 steps end just short of the first look at 1 s, and the next two steps take the time to
    // 1.02 s, past it.
    scene.run(0.98, kDt);
    EXPECT_EQ(pile->node().childCount(), 7);
    scene.run(0.04, kDt);
    EXPECT_EQ(pile->node().childCount(), 0);

    scene.run(0.5, kDt); // t = 1.52
    // The new pieces arrive between two looks and must lie untouched until 4 s, which is 1 s plus
    // one interval of 3 s.
    addPieces(*pile, 7);
    scene.run(2.44, kDt); // t = 3.96
    EXPECT_EQ(pile->node().childCount(), 7);
    scene.run(0.06, kDt); // t = 4.02
    EXPECT_EQ(pile->node().childCount(), 0);
    // One line for each of the two full piles.
    EXPECT_EQ(sink->count("Cash Stack Cleared"), 2u);
}

TEST_F(ChecknDestroyTest, WithoutADumpThePileStaysAsItIs) {
    pile->dump.reset();
    const std::vector<SceneObject*> pieces = addPieces(*pile, 7);
    // The looks at 1 s and at 4 s both fall within this time, so the missing dump is met more than
    // once.
    EXPECT_NO_THROW(scene.run(4.5, kDt)); // past two clean-ups
    EXPECT_EQ(pile->node().childCount(), 7);
    for (SceneObject* p : pieces)
        EXPECT_TRUE(p->activeSelf());
    EXPECT_FALSE(sink->contains("Cash Stack Cleared"));
}

} // namespace
