#pragma once
// ComponentRegistry: the component types that content may name, by their type name.
#include "engine/core/TypeInfo.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

template <class T> const TypeInfo& typeInfoOf();

class ComponentRegistry {
public:
    // A registry that knows the runtime's own components (UI, colliders, agents, animation, camera...).
    static ComponentRegistry withEngineTypes();

    template <class T> ComponentRegistry& add() {
        const TypeInfo& info = typeInfoOf<T>();
        types_[info.name] = &info;
        return *this;
    }
    const TypeInfo* find(std::string_view name) const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

} // namespace engine
