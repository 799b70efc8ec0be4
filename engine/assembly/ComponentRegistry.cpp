/*
 * Fills a local registry with the engine's component types and returns it by value, so each caller
 * gets its own and can chain further types onto it with add. An action that names an unregistered
 * component type fails to load.
 */
#include "engine/assembly/ComponentRegistry.h"

#include "engine/core/EnableEvent.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

ComponentRegistry ComponentRegistry::withEngineTypes() {
    ComponentRegistry r;
    r.add<UiRect>().add<Canvas>().add<Image>().add<Text>().add<Button>().add<Slider>();
    r.add<Camera>().add<Animator>().add<ParticleEffect>().add<Renderer>();
    r.add<BoxCollider>().add<Rigidbody>().add<NavAgent>().add<EnableEvent>();
    return r;
}

} // namespace engine
