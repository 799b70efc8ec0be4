#pragma once

// The engine's JSON serializer: any value nlohmann-json can convert (standard containers, numbers, strings,
// and types with to_json found by argument-dependent lookup) becomes compact JSON text, or indented with
// pretty.

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

template <class T> std::string toJson(const T& value, bool pretty = false) {
    const nlohmann::json json = value;
    return pretty ? json.dump(4) : json.dump();
}

} // namespace engine
