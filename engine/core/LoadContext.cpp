/*
 * Joins the segments into one string, with a dot before names but not indexes.
 */
#include "engine/core/LoadContext.h"

namespace engine {

std::string LoadContext::place() const {
    std::string out;
    for (const auto& s : segments_) {
        if (!out.empty() && s.front() != '[') out += '.';
        out += s;
    }
    return out;
}

} // namespace engine
