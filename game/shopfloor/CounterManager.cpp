#include "game/shopfloor/CounterManager.h"

#include "game/cash/BankClerk.h"
#include "game/shopfloor/Counter.h"
#include "game/workshop/NPCAIclerk.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CounterManager)

void CounterManager::AddJob(std::shared_ptr<Job> job) { ClientJobs.push_back(std::move(job)); }
std::shared_ptr<Job> CounterManager::GetJob(NPCAIclerk&) { return nullptr; }
float CounterManager::getCoinMultiplier() const { return 0; }
void CounterManager::IncrementCounterValues() {}
void CounterManager::SpawnOneCustomerMore() {}
void CounterManager::Initialize() {}
void CounterManager::InitializeCounters() {}
void CounterManager::InitializeClerks() {}
void CounterManager::UpgradeCashCounter() {}
void CounterManager::OverrideCounterUnlock() {}
float CounterManager::GetNextValue() const { return 0; }
void CounterManager::UpdateState() {}
void CounterManager::UpdateButtonState(float) {}
void CounterManager::onCreate() { instance.reset(this); }
void CounterManager::onTap() {}
float CounterManager::currentBalance() const { return 0; }
bool CounterManager::isNearestFreeClerk(const NPCAIclerk&, const Counter&) const { return false; }

void CounterManager::reflect(engine::Reflect<CounterManager>& r) {
    r.field("counters", &CounterManager::counters)
        .field("clerks", &CounterManager::clerks)
        .field("unlockCountersAtLevels", &CounterManager::unlockCountersAtLevels)
        .field("cashCounterUpgrades", &CounterManager::cashCounterUpgrades)
        .field("upgradeUI", &CounterManager::upgradeUI)
        .field("upgradeButton", &CounterManager::upgradeButton)
        .field("upgradeCostTM", &CounterManager::upgradeCostTM)
        .field("upgradeLevelTM", &CounterManager::upgradeLevelTM)
        .field("counterUnlockIndex", &CounterManager::counterUnlockIndex)
        .field("Client", &CounterManager::Client)
        .field("UpdateIcon", &CounterManager::UpdateIcon)
        .field("HandIco", &CounterManager::HandIco)
        .field("sprhold", &CounterManager::sprhold)
        .field("sprrelease", &CounterManager::sprrelease)
        .field("updateavailable", &CounterManager::updateavailable)
        .field("coinmultiplier", &CounterManager::coinmultiplier)
        .field("coinmultiplierIndex", &CounterManager::coinmultiplierIndex)
        .method("Initialize", &CounterManager::Initialize)
        .method("IncrementCounterValues", &CounterManager::IncrementCounterValues)
        .method("SpawnOneCustomerMore", &CounterManager::SpawnOneCustomerMore)
        .method("UpgradeCashCounter", &CounterManager::UpgradeCashCounter)
        .method("OverrideCounterUnlock", &CounterManager::OverrideCounterUnlock)
        .method("UpdateState", &CounterManager::UpdateState)
        .method("UpdateButtonState", &CounterManager::UpdateButtonState);
}

} // namespace game
