#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class SqliteStore;

// The save file as the game plays on it. A save that fails (another program holds the file, the disk is
// full, an I/O error) must not end the game: the changes stay pending and the next save tries again, and
// the player is warned once. The file meanwhile holds the last complete save. When the game stops,
// close() makes a last, more patient try and throws the StoreError if the file still cannot be written.
//
// It also keeps the file itself no more than ten seconds of play behind the game: a backup that copies
// only the file, while the game runs or after a crash, then lacks at most that.
class GuardedStore : public KeyValueStore {
public:
    using Warning = std::function<void(const StoreError&)>;
    static constexpr double kCheckpointEverySeconds = 10.0;

    GuardedStore(SqliteStore& file, Warning warnOnce);

    int32_t getInt(const std::string& key, int32_t fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0.0f) const override;
    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    double getDouble(const std::string& key, double fallback = 0.0) const override;
    void setDouble(const std::string& key, double value) override;
    bool hasKey(const std::string& key) const override;
    void save() override; // never throws a StoreError

    // Told after every frame how long the game has played.
    void played(double seconds);
    // The last save and checkpoint; throws the StoreError when the file cannot be written.
    void close();

    bool failing() const { return failing_; }

private:
    bool trySave();

    SqliteStore& file_;
    Warning warnOnce_;
    bool warned_ = false;
    bool failing_ = false;
    bool savedSinceCheckpoint_ = false;
    double nextCheckpoint_ = kCheckpointEverySeconds;
    std::optional<StoreError> lastError_;
};

} // namespace engine
