#pragma once
// Ref<T>: the weak reference that every component field uses to point at another object or component.
// It exists while it is set and its target has not been destroyed; no dangling pointer can come out of it.
#include "engine/core/Life.h"

#include <stdexcept>
#include <type_traits>

namespace engine {

class SceneObject;

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? lifeOf(target) : LifeId{};
    }

    bool exists() const { return ptr_ != nullptr && LifeTable::alive(life_); }
    explicit operator bool() const { return exists(); }

    T* get() const { return exists() ? ptr_ : nullptr; }
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }

    // Identity of the target as set, even once destroyed (for lookups in lists).
    const T* raw() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static LifeId lifeOf(const T* target) { return target->lifeId(); }
    T* checked() const {
        if (!exists()) throw std::logic_error("use of an empty or destroyed reference");
        return ptr_;
    }

    T* ptr_ = nullptr;
    LifeId life_{};
};

} // namespace engine
