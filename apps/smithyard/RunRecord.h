/*
 * Plain values that start at zero, empty or false, so whoever measures the run can fill them in
 * pieces and a figure left unset still reads as nothing.
 */
#pragma once
// RunRecord: what a run measured: the summary, one timeline row per simulated second, and the purchases.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace smithyard {

struct TimelineRow {
    double time = 0;
    double coins = 0;
    // Coins earned in the last 60 simulated seconds, not scaled up early on: 30 coins by second 10
    // show as 30, not 180.
    double incomePerMinute = 0;
    int customersServed = 0;
    int clerks = 0;
    double multiplier = 0;
};

struct Purchase {
    double time = 0;
    std::string what;
    double price = 0;
};

struct RunSummary {
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    uint64_t seed = 0;
    double coins = 0;
    double coinsEarned = 0;
    double coinsSpent = 0;
    int customersServed = 0;
    int potionCustomers = 0;
    int swordsCast = 0;
    int swordsRepaired = 0;
    int clerks = 0;
    int cashTakers = 0;
    double coinMultiplier = 0;
    int countersOpen = 0;
    // Keyed by the forger's keyid, so forgers sharing one would share an entry.
    std::map<std::string, int> forgerLevels;
    std::vector<std::string> unlocked;
    bool interrupted = false;
    double speedRatio() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
};

struct RunRecord {
    RunSummary summary;
    std::vector<TimelineRow> timeline;
    std::vector<Purchase> purchases;
};

} // namespace smithyard
