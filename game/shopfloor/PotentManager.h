#pragma once
// PotentManager: the potion shelf. It fills its places with potions, keeps the queue of potion customers
// in front of it (along +x from `standingPos`), and hands the first one the most recently placed potion,
// refilling every place when it finds the shelf empty.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace game {

class NPCAIClient;

class PotentManager : public engine::Component {
    ENGINE_COMPONENT(PotentManager)
public:
    engine::Ref<engine::SceneObject> Potent;                // template of a potion
    std::vector<engine::Ref<engine::SceneObject>> position; // the shelf places
    static inline engine::Ref<PotentManager> instance;
    engine::Ref<engine::Node> standingPos;
    std::vector<engine::Ref<NPCAIClient>> clients; // the potion queue; 0 is first
    float distanc_Queue = 1;
    std::vector<engine::Ref<engine::SceneObject>> potents; // on the shelf, in the order placed

    void RegisterIntoQueue(NPCAIClient& c);
    // (0, 0, 0) for a customer not in the queue.
    engine::Vec3 getStandingPosition(const NPCAIClient& c) const;
    bool isFirst(const NPCAIClient& c) const;
    engine::Ref<engine::SceneObject> GetPotent(NPCAIClient& c);
    void Refill();

    void onCreate() override;
    void onStart() override;
    static void reflect(engine::Reflect<PotentManager>& r);

private:
    int indexOf(const NPCAIClient& c) const; // -1 when absent
};

} // namespace game
