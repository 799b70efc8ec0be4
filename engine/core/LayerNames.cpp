/*
 * Keeps layer names in a slot list and in a map from name to index, which add updates together.
 */
#include "engine/core/LayerNames.h"

namespace engine {

LayerNames::LayerNames() {
    names_.resize(32);
    names_[0] = "Default";
    names_[5] = "UI";
    indexOf_ = {{"Default", 0}, {"UI", 5}};
}

int LayerNames::named(std::string_view name) const {
    const auto it = indexOf_.find(std::string(name));
    return it == indexOf_.end() ? -1 : it->second;
}

int LayerNames::add(std::string name) {
    if (int existing = named(name); existing >= 0) return existing;
    // Taken slots are skipped: the first four new names get 1 to 4, and the fifth gets 6.
    while (firstFree_ < names_.size() && !names_[firstFree_].empty())
        ++firstFree_;
    if (firstFree_ == names_.size()) names_.emplace_back();
    const int index = static_cast<int>(firstFree_);
    indexOf_.emplace(name, index);
    names_[firstFree_] = std::move(name);
    return index;
}

} // namespace engine
