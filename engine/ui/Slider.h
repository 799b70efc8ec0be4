#pragma once
// Slider: a progress bar between minValue and maxValue.
#include "engine/core/Reflect.h"

namespace engine {

class Slider final : public Component {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    static void reflect(Reflect<Slider>& r);
};

} // namespace engine
