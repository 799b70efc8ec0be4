#include "game/shopfloor/NPCAIClient.h"

#include "engine/assembly/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/economy/BankManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Item.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/PotentManager.h"
#include "game/workshop/Anvil.h"

namespace game {

namespace {
constexpr float kQueueCheckInterval = 0.5f;
constexpr float kAtSpot = 0.5f; // farther is re-sent, nearer may call; exactly this far does neither
constexpr float kShelfCheckInterval = 1.0f;
constexpr float kBounceStart = 1.0f;
constexpr float kBounceInterval = 0.4f;
constexpr float kBounceHalf = 0.2f;
constexpr float kBounceHeight = 1.1f;
constexpr float kSwordIntoHand = 0.2f;
constexpr float kPotionIntoHand = 0.3f;
constexpr int kItemDrawEnd = 999;
constexpr int kRawMetalDrawEnd = 500;
const engine::Vec3 kPayEffectOffset{0.0f, 3.0f, -1.0f};
constexpr double kPayEffectLife = 1.0;

// A customer whose walker is gone or still moving has not arrived: asked at every frame's end, without
// waking the arrival watch, for every walking customer.
bool walkerStopped(const void* client) {
    const engine::NavAgent* walker = static_cast<const NPCAIClient*>(client)->agent.get();
    return walker && engine::lengthSquared(walker->velocity()) == 0.0f;
}
} // namespace

ENGINE_DEFINE_COMPONENT(NPCAIClient)

void NPCAIClient::onCreate() {
    agent.reset(object().getComponent<engine::NavAgent>());
    OgScale = node().localScale();
    if (engine::Camera* cam = scene().mainCamera()) lookAtCam.reset(&cam->node());
    if (!Models.empty()) {
        const int pick = scene().random().range(0, static_cast<int>(Models.size()));
        if (auto& model = Models[static_cast<size_t>(pick)]) model->setActive(true);
    }
}

void NPCAIClient::StartFollowing(Counter& c, bool _willTakePotent) {
    PotentManager* shelf = PotentManager::instance.get();
    willTakePotent = _willTakePotent && shelf;
    if (willTakePotent) {
        shelf->RegisterIntoQueue(*this);
        if (cashinHand) scene().destroy(*cashinHand);
        GoTo(shelf->getStandingPosition(*this), engine::kForward, [this] {
            invokeRepeating("checkIfStandingFirstInPotent", kShelfCheckInterval, kShelfCheckInterval);
        });
    } else {
        // Every customer comes in along the line x = 0, three steps in from where it appeared.
        const float z = node().position().z;
        GoTo(engine::Vec3(0.0f, 0.0f, z - 3.0f), engine::kBack, [this] { checkifStandindingFirst(); });
    }
    if (scene().log().wants("Start Following ")) scene().log().write("Start Following " + c.object().name());
    currentCounter = c;
}

void NPCAIClient::onStart() {
    SpawnPos = node().position();
    invokeRepeating("UpdateifStanding", kBounceStart, kBounceInterval);
    const int draw = scene().random().range(0, kItemDrawEnd);
    // Potion customers advance the alternation too, so the item order depends on every customer.
    const bool brokenAllowed =
        GameManager::instance && GameManager::instance->canISpawn(draw < kRawMetalDrawEnd ? 0 : 1);
    if (willTakePotent) return;
    takeItemInHand(brokenAllowed);
}

void NPCAIClient::takeItemInHand(bool brokenAllowed) {
    // Broken swords need an anvil to be mended; a shop without one only ever sees raw metal.
    const bool broken = brokenAllowed && scene().findFirst<Anvil>() != nullptr;
    const engine::Ref<engine::SceneObject>& tmpl = broken ? brokenSword : rawItem;
    if (!tmpl) return;
    engine::Node& hand = CashPlace ? CashPlace->node() : node();
    cashinHand = scene().spawn(*tmpl, hand, false);
}

void NPCAIClient::GoTo(engine::Vec3 destination, engine::Vec3 lookDir,
                       std::function<void()> OnReachedCallback) {
    if (agent) agent->setDestination(destination);
    if (co) stopRoutine(co);
    co = startRoutine(TrackDistance(lookDir, std::move(OnReachedCallback)));
}

engine::Routine NPCAIClient::TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback) {
    for (;;) {
        co_await engine::endOfFrameWhen(&walkerStopped, this);
        const engine::NavAgent* walker = agent.get();
        if (!walker) continue;
        // The velocity, its own, is read before the node's world position is worked out, and a customer
        // still moving never needs the position.
        if (engine::lengthSquared(walker->velocity()) != 0.0f) continue;
        const engine::Vec3 standsOn = node().position() - heightOffset;
        // The squared distance against the plain stopping distance: stopping distances stay at most 1.
        if (engine::distanceSquared(walker->destination(), standsOn) > walker->getStoppingDistance())
            continue;
        break;
    }
    scene().log().write("<color=green> Reached </color>");
    node().setForward(lookDir);
    co = {};
    if (OnReachedCallback) OnReachedCallback();
}

void NPCAIClient::checkifStandindingFirst() {
    if (!currentCounter) return;
    const auto place = currentCounter->getQueueLocation(*this);
    if (!place) return; // no longer queued: nothing to keep up with
    const auto [spot, index] = *place;
    const float d = glm::distance(node().position(), spot);
    if (d > kAtSpot) GoTo(spot, engine::kBack, {});
    if (index == 0 && d < kAtSpot) {
        CallClerk();
        return;
    }
    invoke("checkifStandindingFirst", kQueueCheckInterval);
}

void NPCAIClient::CallClerk() {
    if (!currentCounter) return;
    currentCounter->CallClerk(*this, willTakePotent ? engine::Ref<engine::SceneObject>() : cashinHand);
}

void NPCAIClient::checkIfStandingFirstInPotent() {
    PotentManager* shelf = PotentManager::instance.get();
    if (!shelf) return;
    if (!shelf->isFirst(*this)) {
        if (scene().log().wants("<color=RED>No First</color> "))
            scene().log().write("<color=RED>No First</color> " + object().name());
        return;
    }
    if (scene().log().wants("<color=RED>Standing First</color>"))
        scene().log().write("<color=RED>Standing First</color>" + object().name());
    engine::Ref<engine::SceneObject> potion = shelf->GetPotent(*this);
    if (potion) potion->node().setParent(CashPlace ? &CashPlace->node() : &node());
    cancelInvoke("checkIfStandingFirstInPotent");
    if (!potion) {
        // A shelf without places has nothing to give; the customer still goes on to its counter.
        checkifStandindingFirst();
        return;
    }
    scene()
        .tweens()
        .moveLocal(potion->node(), engine::Vec3(0.0f), kPotionIntoHand)
        .onComplete(*this, [this, potion] {
            cashinHand = potion;
            checkifStandindingFirst();
        });
}

void NPCAIClient::GetPotentPosition() {
    PotentManager* shelf = PotentManager::instance.get();
    if (!shelf) return;
    GoTo(shelf->getStandingPosition(*this), engine::kForward, [this] { checkIfStandingFirstInPotent(); });
}

void NPCAIClient::UpdateifStanding() {
    if (agent && engine::lengthSquared(agent->velocity()) > 0.0f) {
        node().setLocalScale(OgScale);
        standing = false;
        return;
    }
    standing = true;
    // Up and down take the whole interval, so a customer who stands bounces without a pause.
    scene()
        .tweens()
        .scaleY(node(), kBounceHeight * node().localScale().y, kBounceHalf)
        .thenScaleLocal(*this, OgScale, kBounceHalf);
}

void NPCAIClient::GetObject(engine::SceneObject* go) {
    if (!go || go->isDestroyed()) return;
    engine::Ref<engine::SceneObject> sword(*go);
    go->node().setParent(CashPlace ? &CashPlace->node() : &node());
    scene()
        .tweens()
        .moveLocal(go->node(), engine::Vec3(0.0f), kSwordIntoHand, engine::Ease::InOutSine)
        .onComplete(*this, [this, sword] {
            walkOut();
            if (particle) {
                engine::SceneObject& effect = scene().spawn(*particle, node(), false);
                effect.node().setPosition(node().position() + kPayEffectOffset);
                scene().destroy(effect, kPayEffectLife);
            }
            const Item* item = sword ? sword->getComponent<Item>() : nullptr;
            if (item && BankManager::instance && CounterManager::instance)
                BankManager::instance->AddCoin(CounterManager::instance->getCoinMultiplier() *
                                               static_cast<float>(item->itemprice));
        });
}

void NPCAIClient::MakeDirectExit() {
    if (BankManager::instance && CounterManager::instance)
        BankManager::instance->AddCoin(CounterManager::instance->getCoinMultiplier());
    walkOut();
}

void NPCAIClient::walkOut() {
    GoTo(SpawnPos, engine::kForward, [this] { leave(); });
}

void NPCAIClient::leave() {
    // The replacement comes only once this customer is out, so a counter never holds more than its share.
    if (currentCounter) currentCounter->SpawnCustomer();
    scene().destroy(object());
}

void NPCAIClient::reflect(engine::Reflect<NPCAIClient>& r) {
    r.field("particle", &NPCAIClient::particle)
        .field("CashPlace", &NPCAIClient::CashPlace)
        .field("minimumCashTake", &NPCAIClient::minimumCashTake)
        .field("StartStandTimer", &NPCAIClient::StartStandTimer)
        .bounded(engine::NumberBounds::positive())
        .field("timerSp", &NPCAIClient::timerSp)
        .field("rawItem", &NPCAIClient::rawItem)
        .field("brokenSword", &NPCAIClient::brokenSword)
        .field("heightOffset", &NPCAIClient::heightOffset)
        .field("Models", &NPCAIClient::Models)
        .method("checkIfStandingFirstInPotent", &NPCAIClient::checkIfStandingFirstInPotent)
        .method("GetPotentPosition", &NPCAIClient::GetPotentPosition)
        .method("checkifStandindingFirst", &NPCAIClient::checkifStandindingFirst)
        .method("UpdateifStanding", &NPCAIClient::UpdateifStanding)
        .method("CallClerk", &NPCAIClient::CallClerk)
        .method("MakeDirectExit", &NPCAIClient::MakeDirectExit)
        .method("GetObject", &NPCAIClient::GetObject);
}

} // namespace game
