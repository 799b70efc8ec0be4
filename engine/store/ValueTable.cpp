#include "engine/store/ValueTable.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {

// Bitwise, so that -0 replacing 0 counts as a change and is saved as written.
bool sameValue(const ValueTable::Value& a, const ValueTable::Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
    return std::bit_cast<uint64_t>(std::get<double>(a)) == std::bit_cast<uint64_t>(std::get<double>(b));
}

std::optional<int32_t> exactInt(double value) {
    constexpr double kPastIntRange = 2147483648.0; // 2^31: -2^31 is an int, 2^31 is not
    if (!(value >= -kPastIntRange && value < kPastIntRange) || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> exactFloat(int32_t value) {
    const auto converted = static_cast<float>(value);
    if (static_cast<double>(converted) != static_cast<double>(value)) return std::nullopt;
    return converted;
}

} // namespace

int32_t ValueTable::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* value = std::get_if<int32_t>(&it->second)) return *value;
    return exactInt(std::get<double>(it->second)).value_or(fallback);
}

float ValueTable::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* value = std::get_if<double>(&it->second)) {
        if (std::fabs(*value) > std::numeric_limits<float>::max()) return fallback;
        return static_cast<float>(*value);
    }
    return exactFloat(std::get<int32_t>(it->second)).value_or(fallback);
}

// Every int is a double exactly.
double ValueTable::getDouble(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* value = std::get_if<double>(&it->second)) return *value;
    return std::get<int32_t>(it->second);
}

bool ValueTable::hasKey(const std::string& key) const {
    return values_.contains(key);
}

bool ValueTable::setInt(const std::string& key, int32_t value) {
    return put(key, value);
}

bool ValueTable::setFloat(const std::string& key, float value) {
    return setDouble(key, value);
}

bool ValueTable::setDouble(const std::string& key, double value) {
    // A save file keeps finite numbers only: a NaN would come back as nothing at all, and the game writes
    // no infinity, so a file holding one is refused as someone else's.
    if (!std::isfinite(value))
        throw std::invalid_argument("cannot store " + std::string(std::isnan(value) ? "NaN" : "an infinity") +
                                    " under key \"" + key + "\"");
    return put(key, value);
}

bool ValueTable::put(const std::string& key, Value value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (inserted) return true;
    if (sameValue(it->second, value)) return false;
    it->second = value;
    return true;
}

const ValueTable::Value& ValueTable::at(const std::string& key) const {
    return values_.at(key);
}

} // namespace engine
