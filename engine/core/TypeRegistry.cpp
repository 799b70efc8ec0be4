/*
 * Looks a type up by its name; an unknown name gives null.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

} // namespace engine
