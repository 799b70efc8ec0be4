#include "engine/core/LayerNames.h"

namespace engine {

LayerNames::LayerNames() {
    names_.resize(32);
    names_[0] = "Default";
    names_[5] = "UI";
}

int LayerNames::named(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

int LayerNames::add(std::string name) {
    if (int existing = named(name); existing >= 0) return existing;
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].empty()) {
            names_[i] = std::move(name);
            return static_cast<int>(i);
        }
    names_.push_back(std::move(name));
    return static_cast<int>(names_.size() - 1);
}

} // namespace engine
