#pragma once
// Text: a label, on the screen (with a UiRect) or in the world.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <string>

namespace engine {

class Text : public Component {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 0.0f;         // pixels; 0 fits the text to its rect
    std::string alignment = "center"; // "left", "center" or "right" within its rect
    static void reflect(Reflect<Text>& r);
};

} // namespace engine
