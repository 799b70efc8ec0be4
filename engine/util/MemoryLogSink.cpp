/*
 * Counts the stored lines that equal the text in full; a partial match does not count.
 */
#include "engine/util/MemoryLogSink.h"

#include <algorithm>

namespace engine {

std::size_t MemoryLogSink::count(std::string_view text) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), text));
}

} // namespace engine
