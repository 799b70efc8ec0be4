/*
 * Runs the service counters as a group around two pieces of shared state, counterUnlockIndex and
 * the upgrade table. onCreate publishes the instance and loads the table, and has to come before
 * InitializeCounters, which hands the table's current value to the counters it opens. A click on
 * the upgrade button leads to UpgradeCashCounter, which pays through the table, refreshes the
 * labels, passes the new reward on and may move the index. Separately, Counter::CallClerk feeds
 * jobs in through AddJob and clerks draw them out through GetJob.
 */
#include "game/shopfloor/CounterManager.h"

#include "engine/assembly/Scene.h"
#include "engine/core/LoadContext.h"
#include "engine/util/Log.h"
#include "engine/util/NumberFormat.h"
#include "game/cash/BankClerk.h"
#include "game/cash/CounterBehaviour.h"
#include "game/economy/BankManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/KorrExtensions.h"
#include "game/shopfloor/Counter.h"
#include "game/workshop/NPCAIclerk.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

ENGINE_DEFINE_COMPONENT(CounterManager)

void CounterManager::onCreate() {
    // Counters reach the job list and the customer template through this reference, so it is set
    // before anything else.
    instance.reset(this);
    // The multiplier must be right before anyone can ask for it, so the table loads its row here.
    cashCounterUpgrades.Initialize(scene(), "");
    if (upgradeUI) upgradeUI->object().setActive(false);
    if (upgradeButton) {
        // The listener holds a checked reference instead of a bare this, so a click that comes
        // after the manager is gone does nothing.
        engine::Ref<CounterManager> self(*this);
        upgradeButton->onClick.addListener([self] {
            if (self) self->UpgradeCashCounter();
        });
    }
}

void CounterManager::checkContent(engine::LoadContext& ctx) const {
    // Every payment reads the table's current row, and every open counter spawns the customer template.
    if (cashCounterUpgrades.upgradeItems.empty()) {
        engine::PlaceGuard table(ctx, "cashCounterUpgrades");
        engine::PlaceGuard rows(ctx, "upgradeItems");
        ctx.fail(
            "the counter upgrade table has no rows: its current row is the coin multiplier of every payment");
    }
    // Counter::SpawnCustomer returns quietly when the template is missing, so the gap is reported
    // here at load. A scene without counters may leave it unset.
    if (!Client && !counters.empty()) {
        engine::PlaceGuard client(ctx, "Client");
        ctx.fail("no customer template is set: no counter could ever bring a customer in");
    }
}

// The job must not be null, because GetJob reads the front job's counter without checking the
// pointer first.
void CounterManager::AddJob(std::shared_ptr<Job> job) {
    ClientJobs.push_back(std::move(job));
}

// Only the front job is ever offered. A clerk that is refused gets null and the job stays in
// front, so later jobs wait behind it. If the job's counter is gone there is no distance to
// compare, and whichever clerk asks first takes it.
std::shared_ptr<Job> CounterManager::GetJob(NPCAIclerk& clerk) {
    if (ClientJobs.empty()) return nullptr;
    const std::shared_ptr<Job>& first = ClientJobs.front();
    // One clerk takes whatever comes; among several, the oldest job waits for the one nearest to it.
    if (scene().count<NPCAIclerk>() >= 2 && first->counter && !isNearestFreeClerk(clerk, *first->counter))
        return nullptr;
    // The pointer is copied before the erase, since first refers into the vector and would no
    // longer name this job afterwards.
    std::shared_ptr<Job> job = first;
    ClientJobs.erase(ClientJobs.begin());
    return job;
}

// Clerks that already hold a job are left out, so a busy asker gets false. With idle clerks at
// distances 4, 2 and 2, the third one visited wins.
bool CounterManager::isNearestFreeClerk(const NPCAIclerk& clerk, const Counter& counter) const {
    const engine::Vec3 target = counter.node().position();
    const NPCAIclerk* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    scene().forEach<NPCAIclerk>([&](const NPCAIclerk& candidate) {
        if (candidate.currentJob) return;
        const float d = glm::distance(candidate.node().position(), target);
        // Equal distances go to the later clerk.
        if (d <= bestDistance) {
            best = &candidate;
            bestDistance = d;
        }
    });
    return best == &clerk;
}

float CounterManager::getCoinMultiplier() const {
    return cashCounterUpgrades.CurrentValue();
}

// The table advances before the save, so the new row is what gets stored: at level 4 the saved
// index is 3.
void CounterManager::IncrementCounterValues() {
    cashCounterUpgrades.incremenetValue();
    // The stored row counts forge steps as well as paid ones (a paid upgrade writes the whole index), so a
    // forge step is written too, or a restart would lose its share of the multiplier.
    KorrExtensions::SaveToPlayerPref(cashCounterUpgrades.UpgradeLevel() - 1,
                                     PrefKeys::upgradeKey(cashCounterUpgrades.upgradeName), scene().store());
}

// The raised count also serves counters opened later, whose spawn routine reads it; counters
// already open get their extra customer at once.
void CounterManager::SpawnOneCustomerMore() {
    if (auto* gm = GameManager::instance.get()) gm->setCustomerCount(gm->CustomerCount() + 1);
    for (const auto& counter : counters)
        if (counter && counter->isActive) counter->SpawnCustomer();
}

void CounterManager::Initialize() {
    InitializeCounters();
}

// With four counters and an unlock index of 1, counters 0 and 1 open, 2 is marked as next and 3 is
// inactive. An empty entry is skipped but keeps its position, so the others do not shift.
void CounterManager::InitializeCounters() {
    for (size_t i = 0; i < counters.size(); ++i) {
        Counter* counter = counters[i].get();
        if (!counter) continue;
        const int index = static_cast<int>(i);
        if (index <= counterUnlockIndex)
            counter->ActivateCounter(cashCounterUpgrades.CurrentValue(), false);
        else if (index == counterUnlockIndex + 1)
            counter->SetNextCounter();
        else
            counter->SetInactiveMarker();
    }
    // Clerks come after the loop, so IsUnlocked is read once the counters have been put in their
    // states.
    InitializeClerks();
}

void CounterManager::InitializeClerks() {
    // A cash taker beyond the last counter has no teller counter to work.
    const size_t assignable = std::min(clerks.size(), counters.size());
    for (size_t i = 0; i < assignable; ++i) {
        Counter* counter = counters[i].get();
        if (!counter || !counter->activeCounter || !clerks[i]) continue;
        if (counter->activeCounter->IsUnlocked) counter->activeCounter->AssignClerk(clerks[i]);
    }
}

// Nothing changes unless TryUpgrade succeeds; the labels, rewards and unlock index all follow from
// the row it moved to.
void CounterManager::UpgradeCashCounter() {
    if (cashCounterUpgrades.IsMax()) return;
    scene().log().write("NOT MAX");
    if (!cashCounterUpgrades.TryUpgrade(scene())) return;
    UpdateState();
    // Content may raise the index past the last counter; only counters that exist get the new reward.
    const int lastCounter = std::min(counterUnlockIndex, static_cast<int>(counters.size()) - 1);
    // With an index of 5 and three counters, lastCounter is 2 and all three are visited. A
    // negative index or an empty list makes the loop run zero times.
    for (int i = 0; i <= lastCounter; ++i) {
        Counter* counter = counters[static_cast<size_t>(i)].get();
        if (counter && counter->activeCounter)
            counter->activeCounter->SetReward(cashCounterUpgrades.CurrentValue());
    }
    // The index is about to be used as a subscript, so it must lie inside the level list; past its
    // end there are no more unlocks to reach.
    if (counterUnlockIndex < 0 || counterUnlockIndex >= static_cast<int>(unlockCountersAtLevels.size()))
        return;
    const int level = cashCounterUpgrades.UpgradeLevel();
    scene().log().write("HERE lvl: " + std::to_string(level));
    // Only an exact match moves the index. With levels {3, 6} and index 0, reaching level 3 makes
    // it 1, and the next move then waits for level 6.
    if (unlockCountersAtLevels[static_cast<size_t>(counterUnlockIndex)] != level) return;
    scene().log().write("Upgraded");
    ++counterUnlockIndex;
    PrefKeys::writeCounterUnlockIndex(scene().store(), counterUnlockIndex);
    UpdateButtonState(currentBalance());
}

// Opens the next counter without looking at the level list or the balance. With three counters,
// index 0 becomes 1 and counter 1 opens, while index 2 is already the last and stops here.
void CounterManager::OverrideCounterUnlock() {
    const int count = static_cast<int>(counters.size());
    scene().log().write("Upgrade" + std::to_string(count) + ">" + std::to_string(counterUnlockIndex));
    if (counterUnlockIndex >= count - 1) return;
    ++counterUnlockIndex;
    if (counterUnlockIndex < 0) return; // content gave an index before the first counter
    if (Counter* counter = counters[static_cast<size_t>(counterUnlockIndex)].get())
        counter->ActivateCounter(cashCounterUpgrades.CurrentValue(), false);
}

float CounterManager::GetNextValue() const {
    return cashCounterUpgrades.GetNextMultiplierValue();
}

void CounterManager::UpdateState() {
    UpdateButtonState(currentBalance());
    std::string costText = "MAX";
    std::string levelText = "MAX";
    // GetNextUpgrade is dereferenced without a check, so it is only asked for when the table is
    // not at its maximum; otherwise both labels keep "MAX".
    if (!cashCounterUpgrades.IsMax()) {
        costText = engine::NumberFormat::formatN0(cashCounterUpgrades.GetNextUpgrade()->cost);
        levelText = std::to_string(cashCounterUpgrades.UpgradeLevel());
        scene().log().write("Next Update Cost " + costText + " Level:" + levelText);
    }
    if (upgradeCostTM) upgradeCostTM->text = costText;
    if (upgradeLevelTM) upgradeLevelTM->text = levelText;
}

void CounterManager::UpdateButtonState(float val) {
    // The early return also keeps the cost lookup below from running without a next row.
    if (cashCounterUpgrades.IsMax()) {
        if (updateavailable) updateavailable->setActive(false);
        return;
    }
    // A balance equal to the cost is enough: a cost of 100 enables the button at 100 but not at
    // 99.
    if (upgradeButton) upgradeButton->interactable = cashCounterUpgrades.GetNextUpgrade()->cost <= val;
}

// Each tap is recorded in onclickhere, but the hand icon is hidden only once isHandiconAnimFinish
// is set.
void CounterManager::onTap() {
    onclickhere = true;
    if (isHandiconAnimFinish && HandIco) HandIco->setActive(false);
}

// Without a bank the balance counts as 0, so the button is disabled for an upgrade with a cost
// above 0.
float CounterManager::currentBalance() const {
    return BankManager::instance ? BankManager::instance->currency.currentCoin : 0.0f;
}

// ClientJobs, isHandiconAnimFinish and onclickhere are not registered here; they begin with the
// defaults given in the class.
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
