#pragma once
// RunRecord: what a run measured: its inputs, the summary with its milestones, one timeline row per
// simulated second, the purchases and the events.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace smithyard {

struct TimelineRow {
    double time = 0;
    double coins = 0;
    double incomePerMinute = 0;
    int customersServed = 0;
    int clerks = 0;
    double multiplier = 0;
    int countersOpen = 0;
    int cashTakers = 0;
    double earned = 0; // since the run began
    double spent = 0;
    // Where the time goes at this second (see TimeUse).
    int clerksIdle = 0, clerksWalking = 0, clerksAtCounter = 0, clerksAtStation = 0;
    int customersQueued = 0; // in the queues of all open counters
    int stationsBusy = 0;
};

// Where a run's time went, from a look at the shop once a simulated second.
struct TimeUse {
    struct Clerk {
        std::string name; // "clerk 1", in the order they came
        double seconds = 0, idle = 0, walking = 0, atCounter = 0, atStation = 0;
    };
    struct Counter {
        std::string name;        // "counter 1"
        double seconds = 0;      // open
        double queueSeconds = 0; // the queue's length summed over those seconds
        int longestQueue = 0;
    };
    struct Station {
        std::string name; // "casting machine 1", "anvil 2"
        double seconds = 0, busy = 0;
    };
    std::vector<Clerk> clerks;
    std::vector<Counter> counters;
    std::vector<Station> stations;
    std::vector<double> waits; // each customer served: from joining a queue to leaving it served, seconds
};

struct Purchase {
    double time = 0;
    std::string what; // "clerk 2", "casting forge level 3", "expansion 1", "counter upgrade 5"
    double price = 0;
};

// One line of events.jsonl: a purchase, a crate opened, a counter opened, a customer paid.
struct RunEvent {
    double time = 0;
    std::string kind; // purchase, crate, counter, payment
    std::string what;
    double amount = 0; // the price or the amount paid
};

// The first time something was reached: "clerk_1", "counter_2_open", "casting_forge_3", "multiplier_5",
// "income_1000" (coins a minute).
struct Milestone {
    std::string name;
    double time = 0;
};

// Nothing earned for five simulated minutes and nothing affordable.
struct Stall {
    double time = 0;       // the last change of the balance: the shop stands still from then on
    std::string situation; // "no clerk, 10 coins, the cheapest purchase costs 50"
};

struct RunInputs {
    std::string persona;
    uint64_t seed = 0;
    double minutes = 0;
    double frameRate = 0;
    std::vector<std::string> overrides;
    std::string scene;
    std::string contentHash;
    std::string save;
    bool continued = false; // the save held a game when the run began
};

struct RunSummary {
    RunInputs inputs;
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
    std::map<std::string, int> forgerLevels; // by the forge's key
    std::map<std::string, int> forgeLevels;  // by its readable name: "casting forge"
    std::vector<std::string> unlocked;
    std::vector<Milestone> milestones; // in the order they were reached
    std::optional<Stall> stall;
    bool interrupted = false;
    std::string fault;     // what ended the run, when a fault of the game did
    std::string saveFault; // the store's error, when the last save of the run could not be written
    TimeUse timeUse;
    double speedRatio() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
};

struct RunRecord {
    RunSummary summary;
    std::vector<std::string> forges; // readable names, the columns of the forge levels
    std::vector<TimelineRow> timeline;
    // The forge levels of the kept rows, row after row, forges.size() a row: one block for a whole run
    // rather than a small block a simulated second.
    std::vector<int> timelineForgeLevels;
    std::vector<Purchase> purchases;
    std::vector<RunEvent> events; // in time order
};

} // namespace smithyard
