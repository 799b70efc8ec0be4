// Button press feedback: a held button shrinks to 0.9 of its rest size in 0.1 s and springs back when let
// go; one that cannot be used does not shrink, but letting go always brings it back.
#include "game/effects/buttonTween.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using game::buttonTween;

namespace {

constexpr float kDt = 0.02f;
const Vec2 kAt{200, 300};
const Vec3 kRest{2, 2, 1};

class buttonTweenTest : public ::testing::Test {
protected:
    buttonTweenTest() {
        SceneObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.setLayer(scene.layerNamed("UI"));
        SceneObject& element = scene.createObject("Buy", &canvas.node());
        element.addComponent<UiRect>().position = kAt;
        button = &element.addComponent<Button>();
        feedback = &element.addComponent<buttonTween>();
        node = &element.node();
        node->setLocalScale(kRest);
        scene.step(kDt);
    }
    void press() { scene.input().press(kAt), scene.step(kDt); }
    void release() { scene.input().release(kAt), scene.step(kDt); }
    // Long enough for any press tween to end.
    void settle() { scene.run(0.2, kDt); }
    float scaleX() const { return node->localScale().x; }

    Scene scene;
    Button* button = nullptr;
    buttonTween* feedback = nullptr;
    Node* node = nullptr;
};

TEST_F(buttonTweenTest, ShrinksOverATenthOfASecondWhileHeldAndComesBackWhenLetGo) {
    EXPECT_EQ(feedback->ogscale, kRest);
    press();
    scene.run(0.04, kDt); // 0.04 s into the press
    EXPECT_LT(scaleX(), 2.0f);
    EXPECT_GT(scaleX(), 1.8f);
    scene.run(0.06, kDt); // 0.1 s
    EXPECT_NEAR(glm::distance(node->localScale(), kRest * 0.9f), 0.0f, 1e-5f);
    settle();
    EXPECT_NEAR(scaleX(), 1.8f, 1e-5f);
    release();
    scene.run(0.04, kDt);
    EXPECT_GT(scaleX(), 1.8f);
    EXPECT_LT(scaleX(), 2.0f);
    scene.run(0.06, kDt);
    EXPECT_NEAR(glm::distance(node->localScale(), kRest), 0.0f, 1e-5f);
}

TEST_F(buttonTweenTest, AButtonThatCannotBeUsedDoesNotShrinkButLettingGoAlwaysRestoresIt) {
    button->interactable = false;
    press();
    settle();
    EXPECT_EQ(node->localScale(), kRest);

    // Pressed while usable, then locked while held: the release still brings it back.
    release();
    button->interactable = true;
    press();
    settle();
    EXPECT_NEAR(scaleX(), 1.8f, 1e-5f);
    button->interactable = false;
    release();
    settle();
    EXPECT_NEAR(glm::distance(node->localScale(), kRest), 0.0f, 1e-5f);
}

TEST_F(buttonTweenTest, WithTheCheckOffItShrinksWhateverTheButtonSays) {
    feedback->willCheckwithButtonInteractivity = false;
    feedback->scaleFactor = 0.5f;
    button->interactable = false;
    press();
    settle();
    EXPECT_NEAR(scaleX(), 1.0f, 1e-5f);
    scene.destroy(*button);
    feedback->onPointerDown(); // no button needed when the check is off
}

TEST_F(buttonTweenTest, TheCheckWithoutAButtonIsAClearError) {
    scene.destroy(*button);
    try {
        feedback->onPointerDown();
        FAIL() << "no error for a missing button";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("has no Button"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(feedback->onPointerUp());
}

} // namespace
