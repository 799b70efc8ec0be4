#pragma once
// CounterManager: the shared controller of the service counters. It opens, marks and hides the counters by
// the unlock index, keeps the job list through which customers call clerks, owns the counter upgrade table
// whose current value is the coin multiplier of every payment, and sells the counter upgrade.
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Upgrades.h"
#include "game/economy/upgradeDataClass.h"
#include "game/frame/PrefKeys.h"
#include "game/shopfloor/Job.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class BankClerk;
class Counter;
class NPCAIclerk;

class CounterManager : public engine::Component {
    ENGINE_COMPONENT(CounterManager)
public:
    static inline engine::Ref<CounterManager> instance;
    std::vector<engine::Ref<Counter>> counters; // opening order
    std::vector<engine::Ref<BankClerk>> clerks; // entry i works the teller counter of counters[i]
    std::vector<int> unlockCountersAtLevels;    // entry k: the level that moves the index from k to k + 1
    Upgrades cashCounterUpgrades;               // its current value is the coin multiplier
    engine::Ref<engine::Node> upgradeUI;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Text> upgradeCostTM;
    engine::Ref<engine::Text> upgradeLevelTM;
    std::vector<std::shared_ptr<Job>> ClientJobs;                                 // oldest first
    static inline const std::string COUNTER_KEY = PrefKeys::counterUnlockIndex(); // "CINDEX"
    int counterUnlockIndex = 0; // the last counter that counts as open; starts from the scene every run
    engine::Ref<engine::SceneObject> Client; // the customer template
    engine::Ref<engine::SceneObject> UpdateIcon;
    engine::Ref<engine::SceneObject> HandIco;
    engine::Ref<engine::Image> sprhold;
    engine::Ref<engine::Image> sprrelease;
    engine::Ref<engine::SceneObject> updateavailable;
    std::vector<upgradeDataClass> coinmultiplier;
    int coinmultiplierIndex = 0;
    bool isHandiconAnimFinish = false;
    bool onclickhere = false;

    void AddJob(std::shared_ptr<Job> job);
    // The oldest job, only for the nearest idle clerk to its counter; none for anyone else.
    std::shared_ptr<Job> GetJob(NPCAIclerk& clerk);
    float getCoinMultiplier() const;
    void IncrementCounterValues();
    void SpawnOneCustomerMore();
    void Initialize();
    void InitializeCounters();
    void InitializeClerks();
    void UpgradeCashCounter();
    void OverrideCounterUnlock();
    float GetNextValue() const;
    void UpdateState();
    void UpdateButtonState(float val);

    void onCreate() override;
    void onTap() override;
    void checkContent(engine::LoadContext& ctx) const override;
    static void reflect(engine::Reflect<CounterManager>& r);

private:
    float currentBalance() const;
    bool isNearestFreeClerk(const NPCAIclerk& clerk, const Counter& counter) const;
};

} // namespace game
