#pragma once
// Marks a shop client and keeps its navigation agent to hand; it does nothing itself.
#include "engine/core/Reflect.h"
#include "engine/nav/NavAgent.h"

namespace game {

class Client : public engine::Component {
    ENGINE_COMPONENT(Client)
public:
    engine::Ref<engine::NavAgent> agent;

    void onCreate() override;
};

} // namespace game
