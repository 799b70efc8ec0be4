#include "game/shopfloor/Counter.h"

#include "game/cash/CounterBehaviour.h"
#include "game/shopfloor/NPCAIClient.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Counter)

void Counter::SpawnCustomer() {}
std::optional<Counter::QueuePlace> Counter::getQueueLocation(const NPCAIClient&) const { return std::nullopt; }
void Counter::CallClerk(NPCAIClient&, engine::Ref<engine::SceneObject>) {}
void Counter::GiveItemToClient(engine::SceneObject*) {}
void Counter::ReleaseClientDirectly() {}
void Counter::ActivateCounter(float, bool) {}
void Counter::SetNextCounter() {}
void Counter::SetInactiveMarker() {}
engine::Routine Counter::CustomerSpawnDelayed() { co_return; }
void Counter::openNow() {}
bool Counter::tellerShown() const { return false; }
void Counter::setShown(engine::Ref<engine::SceneObject>&, bool) {}
void Counter::setTellerShown(bool) {}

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
        .field("counterid", &Counter::counterid)
        .method("SpawnCustomer", &Counter::SpawnCustomer)
        .method("GiveItemToClient", &Counter::GiveItemToClient)
        .method("ReleaseClientDirectly", &Counter::ReleaseClientDirectly)
        .method("SetNextCounter", &Counter::SetNextCounter)
        .method("SetInactiveMarker", &Counter::SetInactiveMarker);
}

} // namespace game
