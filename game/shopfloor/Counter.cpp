#include "game/shopfloor/Counter.h"

#include "engine/assembly/Scene.h"
#include "engine/core/PoolAllocator.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/cash/CounterBehaviour.h"
#include "game/economy/BoxCrate.h"
#include "game/frame/GameManager.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/Job.h"
#include "game/shopfloor/NPCAIClient.h"
#include "game/shopfloor/PotentManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {

namespace {
// About three customers in ten fetch a potion first, when the shop has a shelf.
constexpr int kPotionDrawEnd = 999;
constexpr int kPotionDrawFrom = 700;
constexpr int kNameNumberEnd = 990;
} // namespace

ENGINE_DEFINE_COMPONENT(Counter)

void Counter::SpawnCustomer() {
    scene().log().write("SpawnCustomer");
    auto* manager = CounterManager::instance.get();
    if (!manager || !manager->Client) return;
    const float id = static_cast<float>(counterid);
    engine::SceneObject& copy =
        scene().spawn(*manager->Client, engine::Vec3(id, 0.0f, id + 35.0f), engine::identityRotation());
    copy.setName("customer" + std::to_string(scene().random().range(0, kNameNumberEnd)));
    auto* client = copy.getComponent<NPCAIClient>();
    if (!client) return;
    _queue.emplace_back(client);
    // The draw is only made when there is a shelf, so a shop without one replays the same customers.
    bool takesPotion = false;
    if (PotentManager::instance && scene().random().range(0, kPotionDrawEnd) >= kPotionDrawFrom) {
        scene().log().write("Take Potent");
        takesPotion = true;
    }
    client->StartFollowing(*this, takesPotion);
}

std::optional<Counter::QueuePlace> Counter::getQueueLocation(const NPCAIClient& client) const {
    const std::optional<size_t> at = placeOf(client);
    if (!at) return std::nullopt;
    const int index = static_cast<int>(*at);
    const engine::Vec3 head = standingPos ? standingPos->position() : node().position();
    return QueuePlace{head + engine::Vec3(0.0f, 0.0f, QueueDistance * static_cast<float>(index)), index};
}

// Every queued customer asks twice a second. A customer is in the line once, and only ever moves up in it
// (the line loses its head and grows at its back), so the search goes from where it was last found towards
// the head, then on past it. The plain address is compared first, and only an entry that matches is checked
// for life: one left by a customer gone meanwhile may carry the same address.
std::optional<size_t> Counter::placeOf(const NPCAIClient& client) const {
    if (_queue.empty()) return std::nullopt;
    const size_t from = std::min(client.lastQueuePlace, _queue.size() - 1);
    auto holds = [&](size_t i) { return _queue[i].raw() == &client && _queue[i].exists(); };
    for (size_t i = from + 1; i-- > 0;)
        if (holds(i)) return client.lastQueuePlace = i;
    for (size_t i = from + 1; i < _queue.size(); ++i)
        if (holds(i)) return client.lastQueuePlace = i;
    return std::nullopt;
}

void Counter::CallClerk(NPCAIClient& client, engine::Ref<engine::SceneObject> Rawitem) {
    // A job is posted for every customer: it comes from the pool.
    auto job = std::allocate_shared<Job>(engine::PoolAllocator<Job>());
    // The month stands where the minutes would: the label has always read that way in the logs.
    job->jobName =
        "misc-" + engine::DateTime::fromEpochSeconds(scene().localEpochSeconds()).format("HH:MM:ss");
    job->client = client;
    job->JobItem = Rawitem;
    job->counter = *this;
    if (CounterManager::instance) CounterManager::instance->AddJob(std::move(job));
}

void Counter::GiveItemToClient(engine::SceneObject* obj) {
    engine::Ref<NPCAIClient> head = _queue.empty() ? engine::Ref<NPCAIClient>() : _queue.front();
    if (!_queue.empty()) _queue.erase(_queue.begin());
    if (head) {
        head->GetObject(obj);
        return;
    }
    // Nobody is there to take it: a sword left lying on the counter would never leave the shop.
    if (obj && !obj->isDestroyed()) scene().destroy(*obj);
}

void Counter::ReleaseClientDirectly() {
    if (_queue.empty()) return;
    engine::Ref<NPCAIClient> head = _queue.front();
    _queue.erase(_queue.begin());
    if (head) head->MakeDirectExit();
}

void Counter::ActivateCounter(float val, bool withCrate) {
    if (tellerShown()) return;
    scene().log().write("Activate Counter: " + object().name());
    setShown(inactiveMarker, false);
    if (withCrate) {
        auto* gm = GameManager::instance.get();
        if (gm && gm->crate) {
            engine::SceneObject& crate =
                scene().spawn(*gm->crate, node().position(), engine::identityRotation());
            if (auto* box = crate.getComponent<BoxCrate>()) {
                engine::Ref<Counter> self(*this);
                box->Callback = [self] {
                    if (self) self->openNow(false);
                };
            }
        }
    } else {
        openNow(true);
    }
    if (activeCounter) activeCounter->Initialize(val);
}

void Counter::openNow(bool logState) {
    setShown(nextCounter, false);
    setTellerShown(true);
    if (logState) {
        const bool shown = activeCounter && activeCounter->object().activeInHierarchy();
        scene().log().write(std::string("Is counter Active:") + (shown ? "True" : "False"));
    }
    setShown(selectable, true);
    setShown(desk, true);
    OnActivate.invoke();
    isActive = true;
    startRoutine(CustomerSpawnDelayed());
}

void Counter::SetNextCounter() {
    setShown(inactiveMarker, true);
    setTellerShown(false);
    setShown(selectable, true);
    OnNext.invoke();
}

void Counter::SetInactiveMarker() {
    setShown(inactiveMarker, true);
    setTellerShown(false);
    setShown(nextCounter, false);
    setShown(selectable, false);
    setShown(desk, false);
    OnInactive.invoke();
}

engine::Routine Counter::CustomerSpawnDelayed() {
    co_await engine::seconds(counterid);
    // The count is read anew each time: customers bought meanwhile are brought in by this same routine.
    for (int i = 0; GameManager::instance && i < GameManager::instance->CustomerCount(); ++i) {
        SpawnCustomer();
        co_await engine::seconds(1);
    }
}

bool Counter::tellerShown() const {
    // Without a teller object the open flag is all that tells an open counter from a closed one.
    if (!activeCounter) return isActive;
    return activeCounter->object().activeInHierarchy();
}

void Counter::setShown(engine::Ref<engine::SceneObject>& what, bool shown) {
    if (what) what->setActive(shown);
}

void Counter::setTellerShown(bool shown) {
    if (activeCounter) activeCounter->object().setActive(shown);
}

void Counter::reflect(engine::Reflect<Counter>& r) {
    r.field("activeCounter", &Counter::activeCounter)
        .field("inactiveMarker", &Counter::inactiveMarker)
        .field("nextCounter", &Counter::nextCounter)
        .field("selectable", &Counter::selectable)
        .field("desk", &Counter::desk)
        .field("standingPos", &Counter::standingPos)
        .field("OnActivate", &Counter::OnActivate)
        .field("OnInactive", &Counter::OnInactive)
        .field("OnNext", &Counter::OnNext)
        .field("QueueDistance", &Counter::QueueDistance)
        .bounded(engine::NumberBounds::notNegative())
        .field("counterid", &Counter::counterid)
        .bounded(engine::NumberBounds::notNegative())
        .method("SpawnCustomer", &Counter::SpawnCustomer)
        .method("GiveItemToClient", &Counter::GiveItemToClient)
        .method("ReleaseClientDirectly", &Counter::ReleaseClientDirectly)
        .method("SetNextCounter", &Counter::SetNextCounter)
        .method("SetInactiveMarker", &Counter::SetInactiveMarker);
}

} // namespace game
