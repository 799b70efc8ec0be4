#pragma once
// TypeInfo: the one table a type declares about itself. Its fields drive content loading and the
// cloning of templates; its methods can be called by name from timed calls and scene events.
#include "engine/core/Arg.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class LoadContext;
class CloneMap;

struct FieldInfo {
    std::string name;
    // `self` is the most derived object (see TypeInfo::self).
    std::function<void(void* self, const nlohmann::json&, LoadContext&)> load;
    std::function<void(void* dst, const void* src, CloneMap&)> clone;
    std::function<std::string(const void* self)> show; // the value in one line, for a developer's eyes
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> create; // components only
    std::function<void*(Component*)> self;              // components only: downcast to the declared type
    std::function<const void*(const Component*)> constSelf;
    bool hearsTriggers = false; // components only: it overrides a trigger hook
    // Components only: what its trigger hooks change is only shown (`kTriggersOnlyShow`), so a world that
    // nothing shows need not find its triggers' contacts.
    bool triggersOnlyShow = false;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
};

} // namespace engine
