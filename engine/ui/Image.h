#pragma once
// Image: a coloured picture on the screen; `fillAmount` (0..1) is how much of it a fill image shows.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <string>

namespace engine {

class Image final : public Component {
    ENGINE_COMPONENT(Image)
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fillAmount = 1.0f;
    std::string sprite;
    static void reflect(Reflect<Image>& r);
};

} // namespace engine
