#include "apps/smithyard/RunObserver.h"

#include "engine/assembly/Scene.h"
#include "engine/render/Animator.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Log.h"
#include "game/cash/BankClerk.h"
#include "game/economy/BankManager.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/unlockAble.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/NPCAIclerk.h"

#include <string_view>

namespace smithyard {

// Counts the diagnostic lines that mark steps of the service loop.
class RunObserver::Counter : public engine::LogSink {
public:
    int payments = 0;     // "Add Coin": every customer pays through the bank
    int potionsTaken = 0; // a potion customer first at the shelf takes its potion
    int swordsCast = 0;   // a clerk hands raw metal to a casting machine
    void line(std::string_view text) override {
        if (text == "Add Coin")
            ++payments;
        else if (text == "MakeSword")
            ++swordsCast;
        else if (text.starts_with("<color=RED>Standing First</color>"))
            ++potionsTaken;
    }
};

RunObserver::RunObserver(engine::Scene& scene, bool keepTimeline)
    : scene_(scene), lines_(std::make_shared<Counter>()), keepTimeline_(keepTimeline) {
    scene_.log().attach(lines_);
    // Before the first frame: an area unlocked in an earlier run removes itself when first activated.
    for (game::unlockAble* u : scene_.findAll<game::unlockAble>())
        unlockables_.push_back(u->object().name());
}

double RunObserver::coins() const {
    const auto bank = game::BankManager::instance;
    return bank ? bank->GetCurrentCoins() : 0.0;
}

int RunObserver::clerks() const {
    scene_.findAll(clerkBuffer_);
    return static_cast<int>(clerkBuffer_.size());
}

double RunObserver::multiplier() const {
    const auto manager = game::CounterManager::instance;
    return manager ? manager->getCoinMultiplier() : 0.0;
}

// Every change of the balance is heard as it happens: rises are earnings, falls are spending, even when
// a payment and a purchase fall in the same frame.
void RunObserver::listenToBalance() {
    if (listening_) return;
    const auto bank = game::BankManager::instance;
    if (!bank || !bank->currency.UpdateUI) return; // not loaded yet
    listening_ = true;
    lastCoins_ = bank->GetCurrentCoins();
    bank->currency.Subscribe([this](float balance) { balanceChanged(balance); }, false);
}

void RunObserver::balanceChanged(double balance) {
    const double delta = balance - lastCoins_;
    lastCoins_ = balance;
    if (delta > 0) {
        earned_ += delta;
        recentEarnings_.emplace_back(scene_.time(), delta);
        recentSum_ += delta;
    } else if (delta < 0) {
        spent_ -= delta;
    }
}

void RunObserver::afterFrame() {
    const double now = scene_.time();
    listenToBalance();
    while (!recentEarnings_.empty() && recentEarnings_.front().first <= now - 60.0) {
        recentSum_ -= recentEarnings_.front().second;
        recentEarnings_.pop_front();
    }
    while (keepTimeline_ && now + 1e-6 >= nextSample_) {
        TimelineRow row = current();
        row.time = nextSample_;
        timeline_.push_back(row);
        nextSample_ += 1.0;
    }
}

TimelineRow RunObserver::current() const {
    TimelineRow row;
    row.time = scene_.time();
    row.coins = coins();
    row.incomePerMinute = recentSum_;
    row.customersServed = lines_->payments;
    row.clerks = clerks();
    row.multiplier = multiplier();
    return row;
}

void RunObserver::fill(RunSummary& s) const {
    s.coins = coins();
    s.coinsEarned = earned_;
    s.coinsSpent = spent_;
    s.customersServed = lines_->payments;
    s.potionCustomers = lines_->potionsTaken;
    s.swordsCast = lines_->swordsCast;
    s.swordsRepaired = 0;
    for (game::Anvil* anvil : scene_.findAll<game::Anvil>())
        if (anvil->_HammerAnim) s.swordsRepaired += anvil->_HammerAnim->triggerCount("exit");
    s.clerks = clerks();
    s.cashTakers = static_cast<int>(scene_.findAll<game::BankClerk>().size());
    s.coinMultiplier = multiplier();
    s.countersOpen = 0;
    for (game::Counter* counter : scene_.findAll<game::Counter>())
        s.countersOpen += counter->isActive ? 1 : 0;
    for (game::ForgerManager* forger : scene_.findAll<game::ForgerManager>())
        s.forgerLevels[forger->keyid] = forger->currentLevel;
    // An unlocked area's placeholder is gone; its key tells.
    s.unlocked.clear();
    for (const std::string& name : unlockables_)
        if (scene_.store().getInt(name, 0) == 1) s.unlocked.push_back(name);
}

} // namespace smithyard
