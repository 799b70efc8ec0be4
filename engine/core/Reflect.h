/*
 * Turns member pointers into type-erased functions kept in a TypeInfo, so content can be loaded,
 * cloned, shown and called by name without knowing T. The first typeInfoOf call for a type runs
 * makeTypeInfo, which lets T::reflect fill the tables and then adds a factory and casts for
 * concrete components. Field functions pass the value on to Codec<V>; method functions first
 * convert the Arg through argAs. A field function casts its void pointer straight to T, so it must
 * be given what self or constSelf returns, not a Component pointer.
 */
#pragma once
// Reflect<T>: the builder a type's `static void reflect(Reflect<T>&)` fills, once per program:
//     r.field("counterid", &Counter::counterid).method("SpawnCustomer", &Counter::SpawnCustomer);
#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/NumberBounds.h"
#include "engine/core/TypeInfo.h"

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

template <class A> A argAs(const Arg& arg);

template <class T> class Reflect {
public:
    explicit Reflect(TypeInfo& info) : info_(info) {}

    template <class V> Reflect& field(const char* name, V T::*member) {
        info_.fields.push_back(FieldInfo{
            name,
            [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
                Codec<V>::load(static_cast<T*>(self)->*member, j, ctx);
            },
            [member](void* dst, const void* src, CloneMap& map) {
                Codec<V>::clone(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, map);
            },
            [member](const void* self) { return Codec<V>::show(static_cast<const T*>(self)->*member); }});
        return *this;
    }

    // Bounds the field declared last: its number, or each number of its list, is checked as it is read.
    Reflect& bounded(const NumberBounds& bounds) {
        // Needs a field declared before it: back() on an empty list is undefined.
        FieldInfo& last = info_.fields.back();
        // The old loader moves into the new one, so a second bounded() on the same field adds a
        // check and keeps the first. Checking comes before reading, so a check that throws leaves
        // the field's value untouched.
        last.load = [read = std::move(last.load), bounds](void* self, const nlohmann::json& j,
                                                          LoadContext& ctx) {
            bounds.check(j, ctx);
            read(self, j, ctx);
        };
        return *this;
    }

    // A field declared on a base class of T.
    template <class V, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) Reflect& field(const char* name,
                                                                              V B::*member) {
        // Naming an inherited member through T still yields a V B::*, which the first overload
        // cannot deduce. The cast to V T::* leads there, and the constraint keeps B equal to T out
        // of this one.
        return field(name, static_cast<V T::*>(member));
    }

    template <class R> Reflect& method(const char* name, R (T::*fn)()) {
        info_.methods.push_back(
            MethodInfo{name, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class R> Reflect& method(const char* name, R (T::*fn)() const) {
        info_.methods.push_back(
            MethodInfo{name, [fn](Component& c, const Arg&) { (static_cast<const T&>(c).*fn)(); }});
        return *this;
    }

    // Plain drops const and reference, so a parameter of const std::string& is converted as
    // std::string; the temporary lives until the call returns.
    template <class R, class A> Reflect& method(const char* name, R (T::*fn)(A) const) {
        using Plain = std::remove_cvref_t<A>;
        info_.methods.push_back(MethodInfo{
            name, [fn](Component& c, const Arg& arg) { (static_cast<const T&>(c).*fn)(argAs<Plain>(arg)); }});
        return *this;
    }

    template <class R, class A> Reflect& method(const char* name, R (T::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.methods.push_back(MethodInfo{
            name, [fn](Component& c, const Arg& arg) { (static_cast<T&>(c).*fn)(argAs<Plain>(arg)); }});
        return *this;
    }

private:
    // The stored lambdas capture member pointers, not this builder, so it may go as soon as
    // T::reflect returns.
    TypeInfo& info_;
};

// An Arg of a kind the branch does not accept gives false, zero, empty or null instead of an
// error. Numbers convert both ways, so 2.7f becomes 2 for an int, but a bool takes only a bool or
// an int: 1.0f gives false.
template <class A> A argAs(const Arg& arg) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<A>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return {};
    } else if constexpr (std::is_same_v<A, SceneObject*>) {
        if (auto* r = std::get_if<Ref<SceneObject>>(&arg)) return r->get();
        return nullptr;
    } else if constexpr (std::is_same_v<A, Ref<SceneObject>>) {
        if (auto* r = std::get_if<Ref<SceneObject>>(&arg)) return *r;
        return {};
    } else {
        // The condition depends on A, so it fails only when an unsupported type is actually used.
        static_assert(sizeof(A) == 0, "unsupported argument type for a method called by name");
    }
}

// The class that declares the trigger hook a type inherits: Component itself when the type left it alone.
template <class C> C* triggerHookOwner(void (C::*)(SceneObject&));

// The type of &T::onTriggerEnter names the class that declares it, so an override in T or in a
// base between it and Component counts, and one overridden hook is enough.
template <class T> bool overridesTriggerHooks() {
    if constexpr (requires {
                      triggerHookOwner(&T::onTriggerEnter);
                      triggerHookOwner(&T::onTriggerExit);
                  })
        return !std::is_same_v<decltype(triggerHookOwner(&T::onTriggerEnter)), Component*> ||
               !std::is_same_v<decltype(triggerHookOwner(&T::onTriggerExit)), Component*>;
    else
        return true; // a hook hidden from view: it may listen
}

template <class T> TypeInfo makeTypeInfo() {
    TypeInfo info;
    // An inherited kTypeName is found too, so a subclass without its own takes its base's name.
    if constexpr (requires { T::kTypeName; }) info.name = T::kTypeName;
    info.type = typeid(T);
    if constexpr (requires(Reflect<T> & r) { T::reflect(r); }) {
        Reflect<T> r(info);
        T::reflect(r);
    }
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        // Goes through T* because the Component part need not sit at the start of T.
        info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.constSelf = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        info.hearsTriggers = overridesTriggerHooks<T>();
        if constexpr (requires { T::kTriggersOnlyShow; }) info.triggersOnlyShow = T::kTriggersOnlyShow;
    }
    return info;
}

// One object per type, whose address serves as its identity: Scene::findAll looks components up by
// it, so a copy would match nothing. T::reflect must not ask for typeInfoOf<T>, as that would
// re-enter the static's initialization.
template <class T> const TypeInfo& typeInfoOf() {
    static const TypeInfo info = makeTypeInfo<T>();
    return info;
}

} // namespace engine
