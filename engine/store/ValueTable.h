#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

// The typing rules that every store shares: a key holds either an int or a float, a write of the other
// type replaces the value, and a read of the other type gets the value when it converts exactly (an int
// 1630 read as a float, a float 4.0 read as an int, as a save tool or a hand edit may write them), else
// the caller's default. Only finite numbers are kept: a save file holds nothing else. Numbers are held as
// doubles: a float converts to one exactly, so it reads back as written, and a double read as a float gets
// the nearest float (the default, past a float's range).
class ValueTable {
public:
    using Value = std::variant<int32_t, double>;

    int32_t getInt(const std::string& key, int32_t fallback) const;
    float getFloat(const std::string& key, float fallback) const;
    double getDouble(const std::string& key, double fallback) const;
    bool hasKey(const std::string& key) const;

    // Both return whether the stored value changed, so a store can skip writing keys that did not.
    bool setInt(const std::string& key, int32_t value);
    bool setFloat(const std::string& key, float value);
    bool setDouble(const std::string& key, double value);

    // Loading a save goes through here so the rules above hold for what was read back.
    bool put(const std::string& key, Value value);

    const Value& at(const std::string& key) const;
    std::size_t size() const { return values_.size(); }

private:
    std::unordered_map<std::string, Value> values_;
};

} // namespace engine
