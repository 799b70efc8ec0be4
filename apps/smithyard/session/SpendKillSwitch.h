#pragma once
// SpendKillSwitch: a test hook of the runner, not a rule of the game. It stands between the game and the
// save and, when the environment holds SMITHYARD_KILL_AFTER_SPEND=N, kills the process with SIGKILL right
// after the N-th save whose balance is lower than the one saved before it: the moment a purchase reaches
// the disk. Tests use it to see that a crash never keeps a payment and loses what it bought.
#include "engine/store/KeyValueStore.h"

#include <memory>
#include <optional>

namespace smithyard {

class SpendKillSwitch : public engine::KeyValueStore {
public:
    static constexpr const char* kVariable = "SMITHYARD_KILL_AFTER_SPEND";

    // The store itself when the variable is absent; otherwise the store behind a switch.
    static engine::KeyValueStore& wrapIfAsked(engine::KeyValueStore& store,
                                              std::unique_ptr<SpendKillSwitch>& holder);

    SpendKillSwitch(engine::KeyValueStore& store, int spend);

    int32_t getInt(const std::string& key, int32_t fallback) const override;
    float getFloat(const std::string& key, float fallback) const override;
    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    double getDouble(const std::string& key, double fallback) const override;
    void setDouble(const std::string& key, double value) override;
    bool hasKey(const std::string& key) const override;
    void save() override;

private:
    engine::KeyValueStore& store_;
    int killAtSpend_;
    int spends_ = 0;
    mutable std::optional<double> savedCash_; // the balance on the disk, or first read
    std::optional<double> pendingCash_;
};

} // namespace smithyard
