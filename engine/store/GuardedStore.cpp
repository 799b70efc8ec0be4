#include "engine/store/GuardedStore.h"

#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"

#include <chrono>

namespace engine {

namespace {

// While the file is held by someone else, a save waits no longer than this, so a game that saves after
// every coin change does not stall on each one; the usual wait comes back once a save gets through.
constexpr std::chrono::milliseconds kWaitWhileFailing{0};
constexpr std::chrono::milliseconds kUsualWait{200};
// The last save of a run may wait longer: nothing else is left to do.
constexpr std::chrono::milliseconds kLastWait{2000};

} // namespace

GuardedStore::GuardedStore(SqliteStore& file, Warning warnOnce)
    : file_(file), warnOnce_(std::move(warnOnce)) {}

int32_t GuardedStore::getInt(const std::string& key, int32_t fallback) const {
    return file_.getInt(key, fallback);
}

float GuardedStore::getFloat(const std::string& key, float fallback) const {
    return file_.getFloat(key, fallback);
}

void GuardedStore::setInt(const std::string& key, int32_t value) {
    file_.setInt(key, value);
}

void GuardedStore::setFloat(const std::string& key, float value) {
    file_.setFloat(key, value);
}

double GuardedStore::getDouble(const std::string& key, double fallback) const {
    return file_.getDouble(key, fallback);
}

void GuardedStore::setDouble(const std::string& key, double value) {
    file_.setDouble(key, value);
}

bool GuardedStore::hasKey(const std::string& key) const {
    return file_.hasKey(key);
}

void GuardedStore::save() {
    trySave();
}

bool GuardedStore::trySave() {
    try {
        file_.save();
    } catch (const StoreError& error) {
        lastError_ = error;
        if (!failing_) file_.setBusyTimeout(kWaitWhileFailing);
        failing_ = true;
        if (!warned_ && warnOnce_) warnOnce_(error);
        warned_ = true;
        return false;
    }
    if (failing_) file_.setBusyTimeout(kUsualWait);
    failing_ = false;
    savedSinceCheckpoint_ = true;
    return true;
}

void GuardedStore::played(double seconds) {
    if (seconds < nextCheckpoint_) return;
    nextCheckpoint_ = seconds + kCheckpointEverySeconds;
    if (!savedSinceCheckpoint_) return;
    savedSinceCheckpoint_ = !file_.checkpoint();
}

void GuardedStore::close() {
    file_.setBusyTimeout(kLastWait);
    const bool saved = trySave();
    file_.setBusyTimeout(kUsualWait);
    if (!saved) throw *lastError_;
    file_.checkpoint();
}

} // namespace engine
