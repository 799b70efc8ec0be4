/*
 * Hashes names to integer ids and looks up the flags and counts stored under them; an id never set
 * reads as false or 0.
 */
#include "engine/render/Animator.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animator)

void Animator::reflect(Reflect<Animator>& r) {
    r.method("SetTrigger", &Animator::setTriggerByName);
}

int Animator::parameterId(std::string_view name) {
    // FNV-1a: stable across runs and machines.
    uint32_t h = 2166136261u;
    // Bytes are taken unsigned, since a negative char would sign-extend and give another hash.
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

bool Animator::getBool(int id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}

int Animator::triggerCount(int id) const {
    auto it = triggers_.find(id);
    return it == triggers_.end() ? 0 : it->second;
}

} // namespace engine
