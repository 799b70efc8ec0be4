/*
 * Exposes the picture's colour, fill amount and sprite to reflection as plain fields.
 */
#include "engine/ui/Image.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Image)

void Image::reflect(Reflect<Image>& r) {
    r.field("color", &Image::color).field("fillAmount", &Image::fillAmount).field("sprite", &Image::sprite);
}

} // namespace engine
