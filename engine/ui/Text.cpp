/*
 * Exposes the label's text and look to reflection; what showNumber remembers stays out of it.
 */
#include "engine/ui/Text.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Text)

void Text::reflect(Reflect<Text>& r) {
    r.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
}

} // namespace engine
