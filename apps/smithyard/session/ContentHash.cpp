/*
 * Runs 64-bit FNV-1a over the dumped bytes: the xor must precede the multiply, whose overflow
 * wraps by design of the hash.
 */
#include "apps/smithyard/session/ContentHash.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace smithyard {

std::string ContentHash::of(const nlohmann::json& content) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : content.dump()) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return fmt::format("fnv1a64:{:016x}", h);
}

} // namespace smithyard
