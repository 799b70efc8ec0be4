/*
 * Passes each read, write and key check straight to one ValueTable, fallbacks included; saving
 * touches no values and only counts the calls.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

int32_t MemoryStore::getInt(const std::string& key, int32_t fallback) const {
    return values_.getInt(key, fallback);
}

float MemoryStore::getFloat(const std::string& key, float fallback) const {
    return values_.getFloat(key, fallback);
}

void MemoryStore::setInt(const std::string& key, int32_t value) {
    values_.setInt(key, value);
}

void MemoryStore::setFloat(const std::string& key, float value) {
    values_.setFloat(key, value);
}

double MemoryStore::getDouble(const std::string& key, double fallback) const {
    return values_.getDouble(key, fallback);
}

void MemoryStore::setDouble(const std::string& key, double value) {
    values_.setDouble(key, value);
}

bool MemoryStore::hasKey(const std::string& key) const {
    return values_.hasKey(key);
}

void MemoryStore::save() {
    // Counts calls, not changes: two saves in a row with no set between them still raise it by
    // two.
    ++saveCount_;
}

} // namespace engine
