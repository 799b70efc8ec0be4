#pragma once
// Counter: one service counter. It shows as open, next to open or inactive; while open it keeps its share
// of customers in play: it spawns them, lines them up behind its standing position along +z, posts a job
// when the head customer is ready, and hands the head customer its sword or a direct release.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"

#include <optional>
#include <utility>
#include <vector>

namespace game {

class CounterBehaviour;
class NPCAIClient;

class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter)
public:
    // A place in the queue: where to stand and the place's index counted from the head (0).
    using QueuePlace = std::pair<engine::Vec3, int>;

    engine::Ref<CounterBehaviour> activeCounter; // its object is the open counter
    engine::Ref<engine::SceneObject> inactiveMarker;
    engine::Ref<engine::SceneObject> nextCounter;
    engine::Ref<engine::SceneObject> selectable;
    engine::Ref<engine::SceneObject> desk;
    engine::Ref<engine::Node> standingPos; // head of the queue
    engine::SceneEvent OnActivate;
    engine::SceneEvent OnInactive;
    engine::SceneEvent OnNext;
    std::vector<engine::Ref<NPCAIClient>> _queue; // spawn order; the head (0) is being served
    float QueueDistance = 3;
    bool isActive = false; // once open, open for the rest of the run
    int counterid = 0;     // offsets the spawn point, and the seconds before the first customer

    void SpawnCustomer();
    // None when the customer is not in this counter's queue.
    std::optional<QueuePlace> getQueueLocation(const NPCAIClient& client) const;
    void CallClerk(NPCAIClient& client, engine::Ref<engine::SceneObject> Rawitem);
    // The finished sword goes to the head customer. With nobody waiting the sword is destroyed.
    void GiveItemToClient(engine::SceneObject* obj);
    // The head customer leaves without a sword. With nobody waiting nothing happens.
    void ReleaseClientDirectly();

    void ActivateCounter(float val, bool withCrate);
    void SetNextCounter();
    void SetInactiveMarker();
    engine::Routine CustomerSpawnDelayed();

    static void reflect(engine::Reflect<Counter>& r);

private:
    std::optional<size_t> placeOf(const NPCAIClient& client) const;
    void openNow(bool logState);
    bool tellerShown() const;
    void setShown(engine::Ref<engine::SceneObject>& what, bool shown);
    void setTellerShown(bool shown);
};

} // namespace game
