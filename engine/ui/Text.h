#pragma once
// Text: a label, on the screen (with a UiRect) or in the world.
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Text final : public Component {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 0.0f;            // pixels; 0 fits the text to its rect
    std::string alignment = "center"; // "left", "center" or "right" within its rect

    // Shows `format(value)`, formatting again only when the value differs from the one last shown or the
    // text was changed elsewhere since: a label refreshed every frame costs a comparison, not a format. In a
    // world that nothing shows the label is left as it is.
    template <class Format> void showNumber(double value, Format&& format) {
        if (!inShownWorld()) return;
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        if (hasShown_ && bits == shownBits_ && text == shownText_) return;
        text = format(value);
        shownText_ = text;
        shownBits_ = bits;
        hasShown_ = true;
    }
    // Sets the text unless it already reads so (or nothing shows it).
    void show(std::string_view value) {
        if (inShownWorld() && text != value) text = value;
    }

    static void reflect(Reflect<Text>& r);

private:
    std::string shownText_;
    uint64_t shownBits_ = 0;
    bool hasShown_ = false;
};

} // namespace engine
