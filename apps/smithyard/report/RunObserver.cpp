#include "apps/smithyard/report/RunObserver.h"

#include "apps/smithyard/shop/ReadableName.h"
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

#include <algorithm>
#include <functional>
#include <string_view>

namespace smithyard {

namespace {
constexpr std::string_view kCounterOpens = "Activate Counter: ";
const std::vector<double> kMultipliers = {2, 5, 10};
const std::vector<double> kIncomes = {100, 1000, 10000};
} // namespace

// Hears the diagnostic lines that mark steps of the service loop.
class RunObserver::Lines : public engine::LogSink {
public:
    int payments = 0;            // "Add Coin": every customer pays through the bank
    int potionsTaken = 0;        // a potion customer first at the shelf takes its potion
    int swordsCast = 0;          // a clerk hands raw metal to a casting machine
    bool paymentPending = false; // the bank writes its line, then the balance rises by the amount
    std::function<void(const std::string&)> onCounterOpened;
    // A line starting with `prefix` can be one of those above only when one of the two starts the other.
    bool wants(std::string_view prefix) const override {
        for (std::string_view heard : {std::string_view("Add Coin"), std::string_view("MakeSword"),
                                       std::string_view("<color=RED>Standing First</color>"), kCounterOpens})
            if (heard.starts_with(prefix) || prefix.starts_with(heard)) return true;
        return false;
    }
    void line(std::string_view text) override {
        if (text == "Add Coin") {
            ++payments;
            paymentPending = true;
        } else if (text == "MakeSword") {
            ++swordsCast;
        } else if (text.starts_with("<color=RED>Standing First</color>")) {
            ++potionsTaken;
        } else if (text.starts_with(kCounterOpens) && onCounterOpened) {
            onCounterOpened(std::string(text.substr(kCounterOpens.size())));
        }
    }
};

RunObserver::RunObserver(engine::Scene& scene, bool keepTimeline)
    : scene_(scene), lines_(std::make_shared<Lines>()), keepTimeline_(keepTimeline) {
    lines_->onCounterOpened = [this](const std::string& name) { counterOpened(name); };
    scene_.log().attach(lines_);
    // Before the first frame: an area unlocked in an earlier run removes itself when first activated.
    for (game::unlockAble* u : scene_.findAll<game::unlockAble>()) {
        unlockables_.push_back(u->object().name());
        unlockableKeys_.push_back(ReadableName::key(ReadableName::words(unlockables_.back())));
    }
    for (game::ForgerManager* f : scene_.findAll<game::ForgerManager>())
        forges_.emplace_back(f);
}

// A forge is named by its object while it is there; the names change only when one goes.
const std::vector<std::string>& RunObserver::forgeKeys() {
    const auto standing =
        std::count_if(forges_.begin(), forges_.end(), [](const auto& f) { return f.exists(); });
    if (forgeKeys_.size() == forges_.size() && standing == forgesStanding_) return forgeKeys_;
    forgesStanding_ = standing;
    forgeKeys_.clear();
    for (const std::string& name : forgeNames())
        forgeKeys_.push_back(ReadableName::key(name));
    return forgeKeys_;
}

double RunObserver::coins() const {
    const auto bank = game::BankManager::instance;
    return bank ? bank->GetCurrentCoins() : 0.0;
}

int RunObserver::clerks() const {
    scene_.findAll(clerkBuffer_);
    return static_cast<int>(clerkBuffer_.size());
}

int RunObserver::cashTakers() const {
    scene_.findAll(cashTakerBuffer_);
    return static_cast<int>(cashTakerBuffer_.size());
}

double RunObserver::multiplier() const {
    const auto manager = game::CounterManager::instance;
    return manager ? manager->getCoinMultiplier() : 0.0;
}

std::vector<std::string> RunObserver::forgeNames() const {
    std::vector<std::string> names;
    for (const auto& forge : forges_)
        names.push_back(forge ? ReadableName::words(forge->object().name()) : "forge");
    return names;
}

// Every change of the balance is heard as it happens: rises are earnings, falls are spending, even when
// a payment and a purchase fall in the same frame.
void RunObserver::listenToBalance() {
    if (listening_) return;
    const auto bank = game::BankManager::instance;
    if (!bank || !bank->currency.UpdateUI) return; // not loaded yet
    listening_ = true;
    lastCoins_ = bank->GetCurrentCoins();
    bank->currency.Subscribe([this](double balance) { balanceChanged(balance); }, false);
}

void RunObserver::balanceChanged(double balance) {
    const double delta = balance - lastCoins_;
    lastCoins_ = balance;
    const double now = scene_.time();
    if (delta > 0) {
        if (earned_ == 0) milestones_.reach("first_payment", now);
        earned_ += delta;
        recentEarnings_.emplace_back(now, delta);
        recentSum_ += delta;
        stall_.earned(now);
        if (lines_->paymentPending) events_.push_back({now, "payment", "customer paid", delta});
    } else if (delta < 0) {
        spent_ -= delta;
        stall_.spent(now);
    }
    lines_->paymentPending = false;
}

void RunObserver::counterOpened(const std::string& name) {
    if (std::find(countersOpened_.begin(), countersOpened_.end(), name) != countersOpened_.end()) return;
    countersOpened_.push_back(name);
    const auto n = static_cast<long>(countersOpened_.size());
    const double now = scene_.time();
    events_.push_back({now, "counter", "counter " + std::to_string(n) + " opened", 0});
    milestones_.reach("counter_" + std::to_string(n) + "_open", now);
}

void RunObserver::afterFrame() {
    const double now = scene_.time();
    listenToBalance();
    while (!recentEarnings_.empty() && recentEarnings_.front().first <= now - 60.0) {
        recentSum_ -= recentEarnings_.front().second;
        recentEarnings_.pop_front();
    }
    while (now + 1e-6 >= nextSample_) {
        sample(nextSample_);
        nextSample_ += 1.0;
    }
}

// Without a timeline to keep, one row is filled again every second rather than made anew.
void RunObserver::sample(double at) {
    fillRow(scratchRow_);
    fillForgeLevels();
    scratchRow_.time = at;
    timeUse_.look(scene_, at, scratchRow_);
    noteMilestones(scratchRow_);
    stall_.look(scene_, scratchRow_);
    ++samples_;
    if (keepTimeline_) keepRow();
}

// A kept row's forge levels go to the one flat list of all rows, not to a small block of their own.
void RunObserver::keepRow() {
    timeline_.push_back(scratchRow_);
    timelineForgeLevels_.insert(timelineForgeLevels_.end(), forgeLevels_.begin(), forgeLevels_.end());
}

void RunObserver::noteMilestones(const TimelineRow& row) {
    // What a continued save already has counts from the start.
    const double at = samples_ == 0 ? 0.0 : row.time;
    milestones_.count("clerk", row.clerks, at);
    milestones_.count("cash_taker", row.cashTakers, at);
    const auto& keys = forgeKeys();
    for (size_t i = 0; i < keys.size() && i < forgeLevels_.size(); ++i)
        milestones_.count(keys[i], forgeLevels_[i], at);
    for (size_t i = 0; i < unlockables_.size(); ++i)
        if (scene_.store().getInt(unlockables_[i], 0) == 1) milestones_.reach(unlockableKeys_[i], at);
    milestones_.threshold("multiplier", row.multiplier + 1e-6, kMultipliers, row.time);
    milestones_.threshold("income", row.incomePerMinute, kIncomes, row.time);
}

TimelineRow RunObserver::current() const {
    TimelineRow row;
    fillRow(row);
    return row;
}

void RunObserver::fillRow(TimelineRow& row) const {
    row.time = scene_.time();
    row.coins = coins();
    row.incomePerMinute = recentSum_;
    row.customersServed = lines_->payments;
    row.clerks = clerks();
    row.cashTakers = cashTakers();
    row.multiplier = multiplier();
    row.countersOpen = static_cast<int>(countersOpened_.size());
    row.earned = earned_;
    row.spent = spent_;
}

void RunObserver::fillForgeLevels() {
    forgeLevels_.clear();
    for (const auto& forge : forges_)
        forgeLevels_.push_back(forge ? forge->currentLevel : 0);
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
    s.cashTakers = cashTakers();
    s.coinMultiplier = multiplier();
    s.countersOpen = 0;
    for (game::Counter* counter : scene_.findAll<game::Counter>())
        s.countersOpen += counter->isActive ? 1 : 0;
    for (game::ForgerManager* forger : scene_.findAll<game::ForgerManager>()) {
        s.forgerLevels[forger->keyid] = forger->currentLevel;
        s.forgeLevels[ReadableName::words(forger->object().name())] = forger->currentLevel;
    }
    // An unlocked area's placeholder is gone; its key tells.
    s.unlocked.clear();
    for (const std::string& name : unlockables_)
        if (scene_.store().getInt(name, 0) == 1) s.unlocked.push_back(name);
    s.milestones = milestones_.reached();
    s.stall = stall_.stall();
    s.timeUse = timeUse_.result();
}

} // namespace smithyard
