#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/ValueTable.h"

namespace engine {

// A store that lives only as long as the process: for tests, which read saveCount() to see that the
// game flushed when it should have.
class MemoryStore : public KeyValueStore {
public:
    int32_t getInt(const std::string& key, int32_t fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0.0f) const override;
    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    double getDouble(const std::string& key, double fallback = 0.0) const override;
    void setDouble(const std::string& key, double value) override;
    bool hasKey(const std::string& key) const override;
    void save() override;

    int saveCount() const { return saveCount_; }

private:
    ValueTable values_;
    int saveCount_ = 0;
};

} // namespace engine
