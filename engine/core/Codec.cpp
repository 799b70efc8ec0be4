/*
 * Reads values from JSON, copies them into a cloned tree and prints them as short text.
 * loadFields, cloneFields and showFields walk a TypeInfo and leave each value to its FieldInfo,
 * while the other functions handle particular value types. Bad input is reported through
 * LoadContext::fail, which does not return, so the code after a check may rely on it. Cloning
 * sends references through a CloneMap, which must already hold the pairs of the copied tree.
 */
#include "engine/core/Codec.h"

#include "engine/core/Component.h"
#include "engine/core/NumberBounds.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine {

std::string jsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

static float readNumber(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number, found " + jsonTypeName(j));
    // A double such as 1e39 is valid JSON but too large for a float, so this comes before the
    // conversion.
    NumberBounds::checkFiniteFloat(j, ctx);
    return j.get<float>();
}

Vec3 readVec3(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3)
        return {readNumber(j[0], ctx), readNumber(j[1], ctx), readNumber(j[2], ctx)};
    ctx.fail("expected a vector [x, y, z], found " + jsonTypeName(j));
}

Vec2 readVec2(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2) return {readNumber(j[0], ctx), readNumber(j[1], ctx)};
    ctx.fail("expected a pair [x, y], found " + jsonTypeName(j));
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color readColor(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        Color c{readNumber(j[0], ctx), readNumber(j[1], ctx), readNumber(j[2], ctx), 1.0f};
        if (j.size() == 4) c.a = readNumber(j[3], ctx);
        return c;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                Color c{0, 0, 0, 1};
                bool ok = true;
                // Each pass takes two digits after the #, and i / 2 is the channel: "#ff8000"
                // gives r = 255/255, g = 128/255 and b = 0, and alpha keeps its 1. Nine characters
                // add a fourth pass, which sets alpha.
                for (size_t i = 0; i + 1 < s.size(); i += 2) {
                    const int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
                    if (hi < 0 || lo < 0) {
                        ok = false;
                        break;
                    }
                    c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                if (ok) return c;
            }
        }
    }
    ctx.fail("expected a colour [r, g, b, a] or \"#rrggbb[aa]\", found " + jsonTypeName(j));
}

Arg readArg(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    // Whole numbers must be caught before is_number, which is true for them too: 3 becomes an int,
    // 3.0 a float.
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // An unsigned value is compared as uint64_t, since reading 18446744073709551615 as int64_t
        // would give -1, which an int can hold.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                              : std::in_range<int>(j.get<int64_t>());
        if (!fits) ctx.fail("expected a whole number an int can hold, found " + j.dump());
        return j.get<int>();
    }
    if (j.is_number()) {
        NumberBounds::checkFiniteFloat(j, ctx);
        return j.get<float>();
    }
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("object") && j.size() == 1) {
        PlaceGuard g(ctx, "object");
        if (!j["object"].is_string()) ctx.fail("expected an object path");
        return Ref<SceneObject>(ctx.resolve(j["object"].get<std::string>()));
    }
    ctx.fail("expected a number, a boolean, a string or {\"object\": path}, found " + jsonTypeName(j));
}

Arg cloneArg(const Arg& a, CloneMap& map) {
    // A reference to an object outside the copied tree stays as it is, because map returns an
    // unpaired original; one whose target no longer exists becomes empty.
    if (const auto* r = std::get_if<Ref<SceneObject>>(&a))
        return r->exists() ? Ref<SceneObject>(map.map(const_cast<SceneObject*>(r->raw())))
                           : Ref<SceneObject>();
    return a;
}

Component* findComponentOfType(SceneObject& object, const TypeInfo& type) {
    // Types match by the address of their TypeInfo, so a component whose type merely derives from
    // the wanted one, with a TypeInfo of its own, is passed over. Of several matches the first
    // live one is returned.
    for (const auto& c : object.components())
        if (c->isAlive() && &c->typeInfo() == &type) return c.get();
    return nullptr;
}

// Appends one action to the event. Target and method are checked at load time, so a wrong name
// fails here and not when the event fires, and the action is added only after its checks pass.
static void readAction(SceneEvent& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an action {\"target\", \"method\"}, found " + jsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
            PlaceGuard g(ctx, it.key());
            ctx.fail("unknown key in an action");
        }
    if (!j.contains("target") || !j["target"].is_string())
        ctx.fail("an action needs a \"target\" object path");
    if (!j.contains("method") || !j["method"].is_string()) ctx.fail("an action needs a \"method\" name");
    SceneAction action;
    SceneObject* target;
    {
        PlaceGuard g(ctx, "target");
        target = ctx.resolve(j["target"].get<std::string>());
    }
    action.method = j["method"].get<std::string>();
    if (j.contains("arg")) {
        PlaceGuard g(ctx, "arg");
        action.arg = readArg(j["arg"], ctx);
    }
    // Without a component the method is meant for the object itself, so it is checked against the
    // names SceneEvent knows and no bound method is looked up.
    if (!j.contains("component")) {
        PlaceGuard g(ctx, "method");
        if (!SceneEvent::isObjectMethod(action.method))
            ctx.fail("\"" + action.method + "\" is not a method of an object; name a \"component\"");
        action.targetObject.reset(target);
        out.addAction(std::move(action));
        return;
    }
    PlaceGuard g(ctx, "component");
    if (!j["component"].is_string()) ctx.fail("expected a component type name");
    const std::string typeName = j["component"].get<std::string>();
    const TypeInfo* type = ctx.registry().find(typeName);
    if (!type) ctx.fail("unknown component type \"" + typeName + "\"");
    Component* component = findComponentOfType(*target, *type);
    if (!component) ctx.fail("object \"" + target->name() + "\" has no " + typeName + " component");
    action.bound = type->method(action.method);
    if (!action.bound) ctx.fail(typeName + " has no method \"" + action.method + "\"");
    action.targetComponent.reset(component);
    out.addAction(std::move(action));
}

void readSceneEvent(SceneEvent& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of actions, found " + jsonTypeName(j));
    out.actions().clear();
    for (size_t i = 0; i < j.size(); ++i) {
        PlaceGuard g(ctx, i);
        readAction(out, j[i], ctx);
    }
}

void cloneSceneEvent(SceneEvent& dst, const SceneEvent& src, CloneMap& map) {
    // The old actions go before src is read, so dst and src must be different events.
    dst.actions().clear();
    for (const SceneAction& a : src.actions()) {
        // The plain copy brings over the method name and bound, which comes from the component's
        // type and not from one instance; only the targets and the argument need mapping.
        SceneAction copy = a;
        if (a.targetObject.exists())
            copy.targetObject.reset(map.map(const_cast<SceneObject*>(a.targetObject.raw())));
        if (a.targetComponent.exists())
            copy.targetComponent.reset(map.map(const_cast<Component*>(a.targetComponent.raw())));
        copy.arg = cloneArg(a.arg, map);
        dst.addAction(std::move(copy));
    }
}

// Sets just the fields the JSON names; the others keep the values they have. A key that is neither
// a field nor ignored is an error, so a misspelt name cannot pass unnoticed. The caller must pass
// an object, as key() throws nlohmann's own exception on list elements.
void loadFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignoredKeys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), it.key()) != ignoredKeys.end()) continue;
        PlaceGuard g(ctx, it.key());
        const FieldInfo* field = info.field(it.key());
        if (!field)
            ctx.fail("unknown field of " + (info.name.empty() ? std::string("this record") : info.name));
        field->load(self, it.value(), ctx);
    }
}

void cloneFields(const TypeInfo& info, void* dst, const void* src, CloneMap& map) {
    for (const FieldInfo& f : info.fields)
        f.clone(dst, src, map);
}

std::string showNumber(double v) {
    // Six significant digits hide the tail a float gains as a double: 0.1f shows as 0.1, not
    // 0.10000000149.
    return fmt::format("{:.6g}", v);
}

std::string showFloats(const float* v, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i)
        out += (i ? ", " : "") + showNumber(v[i]);
    return out + ")";
}

std::string showColor(const Color& c) {
    // Clamping keeps each channel to two hex digits. 0.5 gives 127.5, which lround takes to 128,
    // shown as 80. readColor accepts the resulting text.
    auto byte = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

std::string showReference(const SceneObject* object, bool wasSet, const char* component) {
    // wasSet tells a reference that has lost its object from one that never had any.
    if (!object) return wasSet ? "destroyed" : "none";
    return component ? object->path() + " (" + component + ")" : object->path();
}

std::string showList(const std::vector<std::string>& items) {
    constexpr size_t kShown = 8;
    std::string out = "[";
    for (size_t i = 0; i < items.size() && i < kShown; ++i)
        out += (i ? ", " : "") + items[i];
    // Ten items show the first eight and then ", ... 10 in all", so the text stays short but the
    // size is still visible.
    if (items.size() > kShown) out += fmt::format(", ... {} in all", items.size());
    return out + "]";
}

std::string showSceneEvent(const SceneEvent& e) {
    std::vector<std::string> actions;
    for (const SceneAction& a : e.actions()) {
        const SceneObject* target = a.targetObject.get();
        // An action on a component has no targetObject, so the path comes from the component's
        // owner; with neither, a question mark stands in.
        if (!target && a.targetComponent) target = &a.targetComponent->object();
        actions.push_back((target ? target->path() : std::string("?")) + "." + a.method);
    }
    return showList(actions);
}

std::string showFields(const TypeInfo& info, const void* self) {
    std::string out = "{";
    for (size_t i = 0; i < info.fields.size(); ++i)
        out += (i ? ", " : "") + info.fields[i].name + ": " + info.fields[i].show(self);
    return out + "}";
}

} // namespace engine
