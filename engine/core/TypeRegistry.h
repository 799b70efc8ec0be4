#pragma once
// TypeRegistry: the component types that content may name, by their type name.
#include "engine/core/TypeInfo.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

template <class T> const TypeInfo& typeInfoOf();

class TypeRegistry {
public:
    template <class T> TypeRegistry& add() {
        const TypeInfo& info = typeInfoOf<T>();
        types_[info.name] = &info;
        return *this;
    }
    const TypeInfo* find(std::string_view name) const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

} // namespace engine
