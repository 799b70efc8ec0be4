#pragma once
// Potent: a potion on the shelf. It picks its look from `material` on its first frame.
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace game {

class Potent : public engine::Component {
    ENGINE_COMPONENT(Potent)
public:
    std::vector<std::string> material; // material names
    engine::Ref<engine::Renderer> rend;
    int price = 0;

    void onStart() override;
    static void reflect(engine::Reflect<Potent>& r);
};

} // namespace game
