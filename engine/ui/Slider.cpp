/*
 * Exposes the two bounds and the value to reflection by name, without any clamping.
 */
#include "engine/ui/Slider.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Slider)

void Slider::reflect(Reflect<Slider>& r) {
    r.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value);
}

} // namespace engine
