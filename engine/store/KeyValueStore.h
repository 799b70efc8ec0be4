#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The game's saved progress: a flat map from keys to 32-bit ints or floats. Every read brings its own
// default, because a fresh install is an empty store and an absent key is never an error.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int32_t getInt(const std::string& key, int32_t fallback = 0) const = 0;
    virtual float getFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void save() = 0; // make every change since the last save permanent, all at once
};

} // namespace engine
