/*
 * Turns presses, world taps and customers' payments into short messages that wait in a list until
 * they are taken. Presses on the interface are read in answerTaps, while world taps arrive through
 * a listener on the scene's input. A refusal may also start a shake, which animate moves on and
 * ends; animate then compares the balance with the last one to find payments. It should therefore
 * run once per step, after answerTaps.
 */
#include "apps/smithyard/shop/TapAnswers.h"

#include "apps/smithyard/shop/ScreenPlace.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/util/NumberFormat.h"
#include "game/economy/BankManager.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/unlockAble.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/NPCAIClient.h"

#include <cmath>

namespace smithyard {

namespace {
constexpr float kShakePixels = 14.0f; // logical pixels either side
constexpr float kShakeWorld = 0.25f;  // world units either side
constexpr double kShakeTurnsPerSecond = 14.0;
} // namespace

// The listener captures this object, so the destructor must remove it, and the scene must outlive
// the object.
TapAnswers::TapAnswers(engine::Scene& scene) : scene_(scene) {
    tapListener_ =
        scene_.input().listenToTaps([this](engine::SceneObject& tapped) { answerWorldTap(tapped); });
}

TapAnswers::~TapAnswers() {
    scene_.input().stopListening(tapListener_);
}

// The swap hands over the messages and leaves the list empty, so each is given out once.
std::vector<TapAnswer> TapAnswers::take() {
    std::vector<TapAnswer> out;
    out.swap(said_);
    return out;
}

// The shortfall is rounded up so that it is never understated: a price of 12.5 against a balance
// of 3 lacks 9.5 and gives "Need 10 more".
std::string TapAnswers::needMore(double price, double balance) {
    return "Need " + engine::NumberFormat::formatN0(std::ceil(price - balance)) + " more";
}

double TapAnswers::balance() const {
    return game::BankManager::instance ? game::BankManager::instance->GetCurrentCoins() : 0.0;
}

void TapAnswers::answerTaps() {
    if (scene_.input().pressedThisFrame()) answerPress();
}

void TapAnswers::animate() {
    moveShakes();
    noticePayments();
}

// A press on a greyed button: the game does nothing, so the answer says why.
void TapAnswers::answerPress() {
    const auto hits = scene_.ui().hitTest(scene_.input().pointer());
    if (hits.empty()) return;
    // The topmost hit may be a label inside a button, so the search climbs to the nearest button.
    // That button settles the matter: if it can be pressed, the press is left to the game, and
    // buttons further up are not considered.
    for (engine::Node* n = &hits.front()->node(); n; n = n->parent()) {
        const auto* button = n->object().getComponent<engine::Button>();
        if (!button) continue;
        if (button->interactable) return;
        if (auto text = refusal(n->object())) {
            say(TapAnswer::Kind::Refused, *text, ScreenPlace::ofElement(n->object()), nullptr);
            shake(n->object());
        }
        return;
    }
}

// Matches the button with what it sells: a slot on the button itself, the counter upgrade, then
// each forge. Nothing is returned when neither price nor top level explains the refusal, and the
// press then gets no message and no shake.
std::optional<std::string> TapAnswers::refusal(const engine::SceneObject& button) const {
    const double coins = balance();
    if (const auto* slot = button.getComponent<game::Slot>(); slot && slot->price > coins)
        return needMore(slot->price, coins);
    if (auto* counters = game::CounterManager::instance.get();
        counters && counters->upgradeButton && &counters->upgradeButton->object() == &button) {
        if (counters->cashCounterUpgrades.IsMax()) return "Max";
        const auto* next = counters->cashCounterUpgrades.GetNextUpgrade();
        if (next && next->cost > coins) return needMore(next->cost, coins);
        return std::nullopt;
    }
    for (const game::ForgerManager* forge : scene_.findAll<game::ForgerManager>()) {
        if (!forge->button || &forge->button->object() != &button) continue;
        if (forge->isMaxed) return "Max";
        if (forge->GetCurrentPrice() > coins) return needMore(forge->GetCurrentPrice(), coins);
    }
    return std::nullopt;
}

void TapAnswers::answerWorldTap(engine::SceneObject& tapped) {
    const double coins = balance();
    if (const auto* area = tapped.getComponentInParent<game::unlockAble>()) {
        // An area counts as unlocked when the store holds 1 under its object's name; a missing
        // entry reads as 0, still locked.
        const bool unlocked = scene_.store().getInt(area->object().name(), 0) == 1;
        if (!unlocked && area->Price > coins) {
            say(TapAnswer::Kind::Refused, needMore(area->Price, coins),
                ScreenPlace::ofWorld(scene_, area->node().position()), nullptr);
            if (area->pricetxt) shake(area->pricetxt->object());
        }
        return;
    }
    if (const auto* forge = tapped.getComponentInParent<game::ForgerManager>(); forge && forge->isMaxed)
        say(TapAnswer::Kind::Refused, "Max", ScreenPlace::ofWorld(scene_, tapped.node().position()), nullptr);
}

void TapAnswers::say(TapAnswer::Kind kind, std::string text, engine::Vec2 at, engine::SceneObject* over) {
    said_.push_back({kind, std::move(text), at, engine::Ref<engine::SceneObject>(over), scene_.time()});
}

void TapAnswers::shake(engine::SceneObject& object) {
    for (const Shake& s : shakes_)
        if (s.object == &object) return; // already shaking: it keeps its rest place
    // An interface element is moved through its rect and anything else through its node, so the
    // rest place must come from the same source that moveShakes writes to.
    const auto* rect = object.getComponent<engine::UiRect>();
    const engine::Vec3 rest = rect ? engine::Vec3(rect->position, 0.0f) : object.node().localPosition();
    shakes_.push_back({engine::Ref<engine::SceneObject>(&object), rest, scene_.time()});
}

void TapAnswers::moveShakes() {
    const double now = scene_.time();
    std::erase_if(shakes_, [&](const Shake& s) {
        if (!s.object) return true;
        const double age = now - s.start;
        const bool done = age >= kShakeSeconds;
        // The swing fades in a straight line: halfway through, at 0.175 seconds, it can reach at
        // most 7 of the 14 pixels. At the end the wave is exactly zero, so the object is put back
        // at its rest place before the shake is dropped.
        const float wave = done ? 0.0f
                                : static_cast<float>(std::sin(age * kShakeTurnsPerSecond * 2 * M_PI) *
                                                     (1.0 - age / kShakeSeconds));
        if (auto* rect = s.object->getComponent<engine::UiRect>())
            rect->position = engine::Vec2(s.rest.x + wave * kShakePixels, s.rest.y);
        else
            s.object->node().setLocalPosition(s.rest + engine::Vec3(wave * kShakeWorld, 0.0f, 0.0f));
        return done;
    });
}

// A customer pays as it turns to walk out (with its sword, or released with its potion): the customers
// that turned back to where they came from this step are the payers, and the balance's rise is what they
// paid. One that has not yet walked away from there is only arriving.
void TapAnswers::noticePayments() {
    const double now = balance();
    // The first call has no earlier balance to compare with, so it counts as no rise.
    const double rise = lastBalance_ ? now - *lastBalance_ : 0.0;
    lastBalance_ = now;
    std::erase_if(walkedIn_, [](const auto& c) { return !c; });
    std::erase_if(leaving_, [](const auto& c) { return !c; });
    const auto known = [](const auto& list, const engine::SceneObject& o) {
        return std::find(list.begin(), list.end(), &o) != list.end();
    };
    std::vector<engine::SceneObject*> payers;
    for (game::NPCAIClient* customer : scene_.findAll<game::NPCAIClient>()) {
        if (!customer->agent) continue;
        engine::SceneObject& body = customer->object();
        // Positions are compared with a small tolerance, as floating-point values need not match
        // exactly.
        const bool homeward = glm::distance(customer->agent->destination(), customer->SpawnPos) < 0.01f;
        if (!homeward) {
            if (!known(walkedIn_, body)) walkedIn_.emplace_back(&body);
        } else if (known(walkedIn_, body) && !known(leaving_, body)) {
            // Recorded even if no message follows, so a customer is counted as a payer only once.
            leaving_.emplace_back(&body);
            payers.push_back(&body);
        }
    }
    if (payers.empty() || rise < 0.5) return;
    // The rise is shared equally, as single payments are not known here: from 100 to 124 with two
    // payers, each shows "+12".
    const double each = std::round(rise / static_cast<double>(payers.size()));
    for (engine::SceneObject* payer : payers)
        say(TapAnswer::Kind::Paid, "+" + engine::NumberFormat::formatN0(each),
            ScreenPlace::ofWorld(scene_, payer->node().position()), payer);
}

} // namespace smithyard
