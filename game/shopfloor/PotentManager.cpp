/*
 * Keeps a line of customers and a stack of potions that meet in GetPotent. A customer registers,
 * walks to the point getStandingPosition works out from its index, and asks isFirst until it heads
 * the line. GetPotent then takes it out, sends the others to their new points and pops a potion.
 * Registering has to come before asking for a position, because the index in `clients` decides
 * both the place and the turn.
 */
#include "game/shopfloor/PotentManager.h"

#include "engine/assembly/Scene.h"
#include "game/shopfloor/NPCAIClient.h"

#include <algorithm>

namespace game {

ENGINE_DEFINE_COMPONENT(PotentManager)

void PotentManager::onCreate() {
    instance.reset(this);
}

void PotentManager::onStart() {
    Refill();
}

// Adds one potion per place without looking at what already stands there, so GetPotent calls it
// only once `potents` is empty.
void PotentManager::Refill() {
    if (!Potent) return;
    for (const auto& place : position) {
        if (!place) continue;
        engine::SceneObject& potion = scene().spawn(*Potent, node(), false);
        potion.node().setPosition(place->node().position());
        potents.emplace_back(potion);
    }
}

void PotentManager::RegisterIntoQueue(NPCAIClient& c) {
    if (indexOf(c) < 0) clients.emplace_back(c);
}

engine::Vec3 PotentManager::getStandingPosition(const NPCAIClient& c) const {
    const int index = indexOf(c);
    if (index < 0) return engine::Vec3(0.0f);
    // With the front at x = 4 and a spacing of 1, index 0 stands at x = 5 and index 2 at x = 7.
    const engine::Vec3 front = standingPos ? standingPos->position() : node().position();
    // The first customer stands one spacing away from the shelf's point, each next one a spacing further.
    return front + engine::Vec3(1.0f, 0.0f, 0.0f) * (distanc_Queue * static_cast<float>(index + 1));
}

bool PotentManager::isFirst(const NPCAIClient& c) const {
    return indexOf(c) == 0;
}

engine::Ref<engine::SceneObject> PotentManager::GetPotent(NPCAIClient& c) {
    // Erased before the others are re-sent, so that the indices they compute their new points from
    // have already moved up.
    if (const int index = indexOf(c); index >= 0) clients.erase(clients.begin() + index);
    const auto waiting = clients; // a customer re-sent here may not change the list under us
    for (const auto& client : waiting)
        if (client) client->GetPotentPosition();
    // A potion destroyed by someone else is no longer on the shelf.
    std::erase_if(potents, [](const engine::Ref<engine::SceneObject>& p) { return !p; });
    if (potents.empty()) Refill();
    if (potents.empty()) return {};
    engine::Ref<engine::SceneObject> potion = potents.back();
    potents.pop_back();
    return potion;
}

int PotentManager::indexOf(const NPCAIClient& c) const {
    for (size_t i = 0; i < clients.size(); ++i)
        if (clients[i].get() == &c) return static_cast<int>(i);
    return -1;
}

void PotentManager::reflect(engine::Reflect<PotentManager>& r) {
    r.field("Potent", &PotentManager::Potent)
        .field("position", &PotentManager::position)
        .field("standingPos", &PotentManager::standingPos)
        .field("distanc_Queue", &PotentManager::distanc_Queue)
        .method("Refill", &PotentManager::Refill);
}

} // namespace game
