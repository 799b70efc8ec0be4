#pragma once
// Keeps a pile of loose bills from growing without end: every few seconds a pile past six pieces is
// cleared away to the dump.
#include "engine/core/Reflect.h"

namespace game {

class ChecknDestroy : public engine::Component {
    ENGINE_COMPONENT(ChecknDestroy)
public:
    static constexpr int kMostKept = 6;

    engine::Ref<engine::Node> dump;

    void onStart() override;
    void someFunc();

    static void reflect(engine::Reflect<ChecknDestroy>& r);
};

} // namespace game
