/*
 * Expands the component definition macro for EnableEvent, whose own methods are inline.
 */
#include "engine/core/EnableEvent.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(EnableEvent)

} // namespace engine
