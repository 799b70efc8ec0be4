// What the front end hears of a running scene: the balance rising and falling, animator triggers by name,
// taps and clicks; each effect once per look, nothing from before the first look, nothing once it is gone.
#include "front/audio/SoundCues.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace engine;
using front::Sound;

namespace {

// Holds a small scene with one source for each kind of sound: a button, an animator and two boxes,
// seen by a camera that looks down at them. The tests change the scene, call look and compare what
// was played.
class SoundCuesTest : public ::testing::Test {
protected:
    SoundCuesTest() {
        SceneObject& cam = scene.createObject("Camera");
        cam.setTag("MainCamera");
        cam.node().setPosition(Vec3(0, 10, -10));
        cam.node().setForward(Vec3(0, -1, 1));
        camera = &cam.addComponent<Camera>();
        SceneObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.setLayer(scene.layerNamed("UI"));
        SceneObject& button = scene.createObject("Buy", &canvas.node());
        button.addComponent<UiRect>().position = {100, 100};
        button.addComponent<Button>();
        hammer = &scene.createObject("Hammer").addComponent<Animator>();
        for (const char* name : {"crate", "counter"}) {
            SceneObject& box = scene.createObject(name);
            box.node().setPosition(name == std::string("crate") ? Vec3(0, 0, 3) : Vec3(3, 0, 3));
            box.addComponent<BoxCollider>();
        }
    }
    // The balance is read through the fixture's field, so assigning that field is enough for the
    // next look to notice. The counter can be tapped like the crate, but it maps to no sound.
    front::SoundCueTable table() {
        front::SoundCueTable t;
        t.balance = [this] { return balance; };
        t.triggers = {{"hit", Sound::Hammer}, {"toStamp", Sound::Press}};
        t.tapped = [](const SceneObject& o) -> std::optional<Sound> {
            if (o.name() == "crate") return Sound::Pop;
            return std::nullopt;
        };
        return t;
    }
    // The step comes first so that queued taps are handled. The list is cleared after it, so the
    // result holds just what observe plays; sounds caused during the step have to wait until then.
    std::vector<Sound> look(front::SoundCues& cues) {
        scene.step(0.02f);
        heard.clear();
        cues.observe();
        return heard;
    }
    // Turns a world point into the screen position to tap, dropping the depth.
    Vec2 screenOf(Vec3 world) const {
        const Vec3 s = camera->worldToScreen(world);
        return {s.x, s.y};
    }

    Scene scene;
    Camera* camera = nullptr;
    Animator* hammer = nullptr;
    // Empty means that no balance is loaded yet, which differs from a balance of zero.
    std::optional<double> balance;
    std::vector<Sound> heard;
    front::SoundCues::Play play = [this](Sound s) { heard.push_back(s); };
};

using Sounds = std::vector<Sound>;

TEST_F(SoundCuesTest, TheBalanceAndTriggersSoundOncePerLook) {
    // The trigger fires before the cues exist, and the first look takes it as the starting state.
    hammer->setTrigger("hit"); // before the first look: not heard
    front::SoundCues cues(scene, table(), play);
    EXPECT_EQ(look(cues), Sounds{});
    // Going from no balance to 60 is loading, not earning, so no coin sounds.
    balance = 60; // loaded
    EXPECT_EQ(look(cues), Sounds{});
    // A rise from 60 to 78 gives one coin. The two "hit" triggers merge into one hammer, and
    // "ready" is not in the table. The balance is heard before the triggers.
    balance = 78;
    hammer->setTrigger("hit");
    hammer->setTrigger("hit");
    hammer->setTrigger("ready");
    EXPECT_EQ(look(cues), (Sounds{Sound::Coin, Sound::Hammer}));
    // A fall from 78 to 28 gives the chime; the look after it has no change and stays silent.
    balance = 28;
    EXPECT_EQ(look(cues), Sounds{Sound::Chime});
    EXPECT_EQ(look(cues), Sounds{});

    // Spawned after the first look and triggered at once: heard.
    Animator& press = scene.createObject("Press").addComponent<Animator>();
    press.setTrigger("toStamp");
    EXPECT_EQ(look(cues), Sounds{Sound::Press});
}

TEST_F(SoundCuesTest, TapsAndClicksAreHeardUntilTheCuesAreGone) {
    {
        front::SoundCues cues(scene, table(), play);
        // Takes the starting state, so that the later looks report just the taps.
        look(cues);
        scene.input().tap(screenOf({3, 0, 3})); // the counter: silent
        EXPECT_EQ(look(cues), Sounds{});
        // Both taps are queued before a single step, and neither replaces the other.
        scene.input().tap(screenOf({0, 0, 3}));
        scene.input().tap({100, 100});
        EXPECT_EQ(look(cues), (Sounds{Sound::Pop, Sound::Click}));
    }
    // Repeats the two taps that were heard above. Stepping directly instead of calling look leaves
    // the list uncleared, so it must still hold exactly the two earlier sounds.
    scene.input().tap(screenOf({0, 0, 3}));
    scene.input().tap({100, 100});
    scene.step(0.02f); // would reach freed cues if they still listened
    EXPECT_EQ(heard, (Sounds{Sound::Pop, Sound::Click}));
}

} // namespace
