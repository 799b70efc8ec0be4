/*
 * Looks up fields and methods by exact name in a linear scan; the first match wins, null means
 * none.
 */
#include "engine/core/TypeInfo.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

} // namespace engine
