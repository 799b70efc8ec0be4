/*
 * Picks at compile time, by the type of a field, the three static functions load, clone and show
 * that handle it. Containers lean on the codec of what they hold: a list calls Codec<V> per
 * element, and a record passes its field table to loadFields, cloneFields and showFields. The
 * LoadContext handed down through load resolves object paths and reports a bad value; the CloneMap
 * handed down through clone lets references be redirected. The load functions count on ctx.fail
 * not returning, since the lines after a check use the value as if it had passed.
 */
#pragma once
// Codec<V>: how a field of type V is read from content, copied when a template is spawned and shown in one
// line to a developer.
// One specialisation per kind of field: numbers, bools, strings, vectors, colours, enums, references,
// lists, scene events and records (plain structs that declare their own fields).
#include "engine/core/CloneMap.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T> class Reflect;
template <class T> const TypeInfo& typeInfoOf();

// Components may declare a reflect function as well, so they are ruled out explicitly; a field
// points at a component through Ref instead.
template <class S>
concept Record = !std::is_base_of_v<Component, S> && requires(Reflect<S> & r) {
    S::reflect(r);
};

// The call to parseEnum is unqualified, so argument-dependent lookup finds it in the enum's own
// namespace. An enum without one still has a codec, but content can then give it only as a number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(std::string_view s, E& e) {
    { parseEnum(s, e) } -> std::same_as<bool>;
};

std::string jsonTypeName(const nlohmann::json& j);
Vec3 readVec3(const nlohmann::json& j, LoadContext& ctx);
Vec2 readVec2(const nlohmann::json& j, LoadContext& ctx);
Color readColor(const nlohmann::json& j, LoadContext& ctx);
Arg readArg(const nlohmann::json& j, LoadContext& ctx);
Arg cloneArg(const Arg& a, CloneMap& map);
void readSceneEvent(SceneEvent& out, const nlohmann::json& j, LoadContext& ctx);
void cloneSceneEvent(SceneEvent& dst, const SceneEvent& src, CloneMap& map);
Component* findComponentOfType(SceneObject& object, const TypeInfo& type);
std::string showNumber(double v);
std::string showFloats(const float* v, int count); // "(1, 2.5, 0)"
std::string showColor(const Color& c);             // "#rrggbbaa"
// A null object with wasSet true is a reference whose target is gone, as opposed to an empty one.
// component is null for references to objects and nodes.
std::string showReference(const SceneObject* object, bool wasSet, const char* component);
std::string showList(const std::vector<std::string>& items); // "[a, b, c]", long lists cut short
std::string showSceneEvent(const SceneEvent& e);
std::string showFields(const TypeInfo& info, const void* self); // "{a: 1, b: none}"

// Left undefined, so a field whose type matches no specialisation fails to compile.
template <class V> struct Codec;

// bool counts as arithmetic in C++, so it is ruled out here; its own codec takes true and false
// and refuses 0 and 1.
template <class V>
requires(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) struct Codec<V> {
    static void load(V& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.fail("expected a number, found " + jsonTypeName(j));
        if constexpr (std::is_integral_v<V>) {
            // JSON written with a fraction or exponent is stored as floating point, so even 2.0 is
            // refused for an integer field.
            if (!j.is_number_integer() && !j.is_number_unsigned()) ctx.fail("expected a whole number");
            // Signed and unsigned values are each compared in their own 64-bit type, so nothing
            // wraps before the check. For a uint8_t field, 300 arrives unsigned and fails 300 <=
            // 255, while a parsed -1 arrives signed and fails in_range; a bare cast would have
            // stored 44 and 255.
            const bool fits = j.is_number_unsigned()
                                  ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max())
                                  : std::in_range<V>(j.get<int64_t>());
            if (!fits) ctx.fail("expected a whole number this field can hold, found " + j.dump());
        } else {
            const double value = j.get<double>();
            // For a float field, 1e39 is finite as a double but above the float maximum of about
            // 3.4e38, so it is refused before the conversion below could spoil it.
            if (!std::isfinite(value) ||
                std::fabs(value) > static_cast<double>(std::numeric_limits<V>::max()))
                ctx.fail("expected a number this field can hold, found " + j.dump());
        }
        out = j.get<V>();
    }
    // A number holds no reference, so the map has nothing to redirect.
    static void clone(V& dst, const V& src, CloneMap&) { dst = src; }
    static std::string show(const V& v) { return showNumber(static_cast<double>(v)); }
};

template <> struct Codec<bool> {
    static void load(bool& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.fail("expected true or false, found " + jsonTypeName(j));
        out = j.get<bool>();
    }
    static void clone(bool& dst, const bool& src, CloneMap&) { dst = src; }
    static std::string show(const bool& v) { return v ? "true" : "false"; }
};

template <> struct Codec<std::string> {
    static void load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string, found " + jsonTypeName(j));
        out = j.get<std::string>();
    }
    static void clone(std::string& dst, const std::string& src, CloneMap&) { dst = src; }
    static std::string show(const std::string& v) { return "\"" + v + "\""; }
};

template <> struct Codec<Vec3> {
    static void load(Vec3& out, const nlohmann::json& j, LoadContext& ctx) { out = readVec3(j, ctx); }
    static void clone(Vec3& dst, const Vec3& src, CloneMap&) { dst = src; }
    static std::string show(const Vec3& v) { return showFloats(&v.x, 3); }
};

template <> struct Codec<Vec2> {
    static void load(Vec2& out, const nlohmann::json& j, LoadContext& ctx) { out = readVec2(j, ctx); }
    static void clone(Vec2& dst, const Vec2& src, CloneMap&) { dst = src; }
    static std::string show(const Vec2& v) { return showFloats(&v.x, 2); }
};

// Colours are Vec4 too; a Vec4 field is always read as a colour: [r, g, b, a] or "#rrggbb[aa]".
template <> struct Codec<Color> {
    static void load(Color& out, const nlohmann::json& j, LoadContext& ctx) { out = readColor(j, ctx); }
    static void clone(Color& dst, const Color& src, CloneMap&) { dst = src; }
    static std::string show(const Color& c) { return showColor(c); }
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    // A whole number is tried first and works for any enum; a string works only where parseEnum
    // exists. Null, a fraction or any other kind of value falls through to the last fail.
    static void load(E& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int>());
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                if (!parseEnum(j.get<std::string>(), out))
                    ctx.fail("unknown value \"" + j.get<std::string>() + "\"");
                return;
            }
        }
        ctx.fail("expected an enumeration value, found " + jsonTypeName(j));
    }
    static void clone(E& dst, const E& src, CloneMap&) { dst = src; }
    static std::string show(const E& v) { return showNumber(static_cast<double>(v)); }
};

template <class T> struct Codec<Ref<T>> {
    // Null clears the reference, while a path must lead to something: resolve reports a failed
    // lookup itself, so its result is used here without a null check.
    static void load(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) ctx.fail("expected a reference (an object path), found " + jsonTypeName(j));
        SceneObject* object = ctx.resolve(j.get<std::string>());
        if constexpr (std::is_same_v<T, SceneObject>) {
            out.reset(object);
        } else if constexpr (std::is_same_v<T, Node>) {
            out.reset(&object->node());
        } else {
            // The path names the object, not the component: for a Ref<Door>, "Shop/Door" finds
            // that object and then asks it for its Door component.
            T* component = object->getComponent<T>();
            if (!component)
                ctx.fail("object \"" + j.get<std::string>() + "\" has no " + std::string(typeNameOf()) +
                         " component");
            out.reset(component);
        }
    }
    // A reference whose target no longer exists is copied as empty. The raw pointer is fetched
    // before that test but handed on only after it.
    static void clone(Ref<T>& dst, const Ref<T>& src, CloneMap& map) {
        T* original = const_cast<T*>(src.raw());
        if (!src.exists()) {
            dst.reset();
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Node>) {
            dst.reset(map.map(original));
        } else {
            // The map is asked with a Component pointer, and its answer is cast back unchecked, so
            // it must answer with a component that really is a T.
            dst.reset(static_cast<T*>(map.map(static_cast<Component*>(original))));
        }
    }
    // get gives the living target and raw tells whether a pointer is still held, which lets the
    // text tell a lost target from an empty reference.
    static std::string show(const Ref<T>& v) {
        const T* target = v.get();
        if constexpr (std::is_same_v<T, SceneObject>)
            return showReference(target, v.raw() != nullptr, nullptr);
        else if constexpr (std::is_same_v<T, Node>)
            return showReference(target ? &target->object() : nullptr, v.raw() != nullptr, nullptr);
        else
            return showReference(target ? &target->object() : nullptr, v.raw() != nullptr, typeNameOf());
    }

private:
    // ENGINE_COMPONENT supplies kTypeName; for a type without it the message reads "has no
    // matching component".
    static const char* typeNameOf() {
        if constexpr (requires { T::kTypeName; })
            return T::kTypeName;
        else
            return "matching";
    }
};

template <class V> struct Codec<std::vector<V>> {
    static void load(std::vector<V>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list, found " + jsonTypeName(j));
        // Clearing before resizing gives each element a fresh default value, so nothing from an
        // earlier list shows through. The guard in the loop adds the index to the place of an
        // error.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PlaceGuard g(ctx, i);
            Codec<V>::load(out[i], j[i], ctx);
        }
    }
    // Copies element by element instead of assigning the vector, so that references inside the
    // elements go through the map. dst must not be src, as the clear would empty both.
    static void clone(std::vector<V>& dst, const std::vector<V>& src, CloneMap& map) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            Codec<V>::clone(dst[i], src[i], map);
    }
    static std::string show(const std::vector<V>& v) {
        std::vector<std::string> items;
        for (const V& item : v)
            items.push_back(Codec<V>::show(item));
        return showList(items);
    }
};

template <> struct Codec<SceneEvent> {
    static void load(SceneEvent& out, const nlohmann::json& j, LoadContext& ctx) {
        readSceneEvent(out, j, ctx);
    }
    static void clone(SceneEvent& dst, const SceneEvent& src, CloneMap& map) {
        cloneSceneEvent(dst, src, map);
    }
    static std::string show(const SceneEvent& e) { return showSceneEvent(e); }
};

// Reads the fields of a table-described object from a JSON object; unknown keys are errors.
void loadFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignoredKeys = {});
// The untyped pointers carry no type of their own: dst and src must both point at objects of the
// type that info describes.
void cloneFields(const TypeInfo& info, void* dst, const void* src, CloneMap& map);

template <Record S> struct Codec<S> {
    static void load(S& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected an object, found " + jsonTypeName(j));
        loadFields(typeInfoOf<S>(), &out, j, ctx);
    }
    static void clone(S& dst, const S& src, CloneMap& map) { cloneFields(typeInfoOf<S>(), &dst, &src, map); }
    static std::string show(const S& v) { return showFields(typeInfoOf<S>(), &v); }
};

} // namespace engine
