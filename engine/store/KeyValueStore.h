#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The game's saved progress: a flat map from keys to 32-bit ints or numbers. Every read brings its own
// default, because a fresh install is an empty store and an absent key is never an error. A number is kept
// as a double, the widest the store has: a float written is read back as that float, and a double (the
// coin balance, exact to the last coin however large) as that double.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int32_t getInt(const std::string& key, int32_t fallback = 0) const = 0;
    virtual float getFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual double getDouble(const std::string& key, double fallback = 0.0) const = 0;
    virtual void setDouble(const std::string& key, double value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void save() = 0; // make every change since the last save permanent, all at once
};

} // namespace engine
