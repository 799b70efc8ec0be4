#pragma once
// ComponentRegistry: the component types that content may name, starting from the runtime's own.
#include "engine/core/TypeRegistry.h"

namespace engine {

class ComponentRegistry : public TypeRegistry {
public:
    // A registry that knows the runtime's own components (UI, colliders, agents, animation, camera...).
    static ComponentRegistry withEngineTypes();

    template <class T> ComponentRegistry& add() {
        TypeRegistry::add<T>();
        return *this;
    }
};

} // namespace engine
