#pragma once
// ComponentFault: an error that came out of a component's own code while the frame ran it, with the
// component, its object and the hook or method named. Whatever calls into a component (the world's hooks,
// timed calls, routines, taps, clicks, triggers, scene events, tween completions) does so through guard:
// the innermost call that sees an error names its component, and every call around it passes it on.
//     ComponentFault::guard(component, "onUpdate", [&] { component.onUpdate(); });
// Nothing is caught for good: a fault still ends the frame. What to do with it is the program's choice. A
// ContentError passes unchanged: content refused while a component reads it is bad content.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Component;

class ComponentFault : public std::runtime_error {
public:
    ComponentFault(const Component& component, std::string_view during, std::string problem);

    const std::string& component() const { return component_; } // its type, "Door"
    const std::string& object() const { return object_; }       // its object's path, "Shop/Door"
    const std::string& during() const { return during_; }       // "onUpdate", "someFunc", "a routine"
    const std::string& problem() const { return problem_; }     // what the error said

    template <class F> static void guard(const Component& component, std::string_view during, F&& call);
    // Rethrows `error` as a fault of `component` unless it already is one.
    [[noreturn]] static void rethrow(const Component& component, std::string_view during,
                                     const std::exception_ptr& error);

private:
    std::string component_;
    std::string object_;
    std::string during_;
    std::string problem_;
};

template <class F> void ComponentFault::guard(const Component& component, std::string_view during, F&& call) {
    try {
        call();
    } catch (...) {
        rethrow(component, during, std::current_exception());
    }
}

} // namespace engine
