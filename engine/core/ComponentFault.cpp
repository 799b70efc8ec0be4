/*
 * Wraps an error thrown by a component's code in one that names the component, its object and the
 * running hook, keeping apart the errors that already say enough.
 */
#include "engine/core/ComponentFault.h"

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {
std::string typeName(const Component& component) {
    const std::string& name = component.typeInfo().name;
    return name.empty() ? std::string("a component") : name;
}
} // namespace

// The names are copied as text, so the fault can be read after the component is gone.
ComponentFault::ComponentFault(const Component& component, std::string_view during, std::string problem)
    : std::runtime_error(typeName(component) + " on \"" + component.object().path() + "\" (" +
                         std::string(during) + "): " + problem),
      component_(typeName(component)), object_(component.object().path()), during_(during),
      problem_(std::move(problem)) {}

void ComponentFault::rethrow(const Component& component, std::string_view during,
                             const std::exception_ptr& error) {
    try {
        // Both passed-through types derive from std::exception, so their handlers must stand
        // before the general one, which would otherwise wrap them again.
        std::rethrow_exception(error);
    } catch (const ComponentFault&) {
        throw;
    } catch (const ContentError&) {
        throw; // content refused while a component reads it (at creation) is bad content, told as such
    } catch (const std::exception& e) {
        throw ComponentFault(component, during, e.what());
    } catch (...) {
        throw ComponentFault(component, during, "an error that tells nothing of itself");
    }
}

} // namespace engine
