#pragma once
// Animator: the state a front end animates from: bool parameters and triggers by id. Headless, it only
// records them, so tests can read what the game asked for.
#include "engine/core/Reflect.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    static int parameterId(std::string_view name); // the same name always gives the same id

    void setBool(int id, bool value) { bools_[id] = value; }
    void setBool(std::string_view name, bool value) { setBool(parameterId(name), value); }
    bool getBool(int id) const;
    bool getBool(std::string_view name) const { return getBool(parameterId(name)); }
    void setTrigger(int id) { ++triggers_[id]; }
    void setTrigger(std::string_view name) { setTrigger(parameterId(name)); }
    void resetTrigger(std::string_view name) { triggers_.erase(parameterId(name)); }
    int triggerCount(int id) const; // how often it was set
    int triggerCount(std::string_view name) const { return triggerCount(parameterId(name)); }

    static void reflect(Reflect<Animator>& r);

private:
    void setTriggerByName(std::string name) { setTrigger(name); }
    std::unordered_map<int, bool> bools_;
    std::unordered_map<int, int> triggers_;
};

} // namespace engine
