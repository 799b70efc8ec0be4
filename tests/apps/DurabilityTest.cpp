// The real program killed with SIGKILL at random moments, over and over, each run continuing from the save
// the last one left. After every kill the save must open, and nothing bought may be gone: no bought slot,
// forge level, unlocked area or counter upgrade disappears, and the balance plus the price of everything
// bought (the coins earned, in effect) never falls, as it would if a purchase were paid for and lost.
//
// A handful of trials run with the tests; SMITHYARD_DURABILITY_TRIALS=1000 runs a long trial by hand.
#include "apps/smithyard/session/ShopSession.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "game/economy/ForgerManager.h"
#include "game/economy/Slot.h"
#include "game/economy/unlockAble.h"
#include "game/frame/GameManager.h"
#include "game/shopfloor/CounterManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kShop = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";

// What the shop's offers cost, read from the shop itself, so a save can be valued.
class PriceList {
public:
    PriceList() {
        session_ = smithyard::ShopSession::openOn(engine::ContentLoader::readJsonFile(kShop), store_);
        engine::Scene& scene = session_->scene();
        for (game::GameManager* manager : scene.findAll<game::GameManager>())
            for (size_t i = 0; i < manager->slots.size(); ++i)
                if (manager->slots[i]) slots_["p_id" + std::to_string(i)] = manager->slots[i]->price;
        for (game::ForgerManager* forger : scene.findAll<game::ForgerManager>())
            for (size_t level = 0; level < forger->Pricing.size(); ++level)
                levels_[forger->keyid].push_back(forger->Pricing[level].value);
        for (game::unlockAble* area : scene.findAll<game::unlockAble>())
            areas_[area->object().name()] = area->Price;
        for (game::CounterManager* counters : scene.findAll<game::CounterManager>()) {
            upgradeKey_ = counters->cashCounterUpgrades.upgradeName;
            for (const auto& row : counters->cashCounterUpgrades.upgradeItems)
                upgrades_.push_back(row.cost);
        }
    }

    struct Progress {
        double coins = 0;
        double bought = 0; // the price of everything the save holds as bought
        std::map<std::string, int> held;
    };

    Progress of(const engine::KeyValueStore& save) const {
        Progress p;
        p.coins = save.getFloat("cash", 60);
        for (const auto& [key, price] : slots_) {
            p.held[key] = save.getInt(key) == 1;
            if (p.held[key]) p.bought += price;
        }
        for (const auto& [key, prices] : levels_) {
            p.held[key] = save.getInt(key);
            for (int level = 0; level < p.held[key] && level < static_cast<int>(prices.size()); ++level)
                p.bought += prices[static_cast<size_t>(level)];
        }
        for (const auto& [key, price] : areas_) {
            p.held[key] = save.getInt(key) == 1;
            if (p.held[key]) p.bought += price;
        }
        p.held[upgradeKey_] = save.getInt(upgradeKey_);
        for (int row = 1; row <= p.held[upgradeKey_] && row < static_cast<int>(upgrades_.size()); ++row)
            p.bought += upgrades_[static_cast<size_t>(row)];
        return p;
    }

private:
    engine::MemoryStore store_;
    std::unique_ptr<smithyard::ShopSession> session_;
    std::map<std::string, double> slots_, areas_;
    std::map<std::string, std::vector<double>> levels_;
    std::string upgradeKey_;
    std::vector<double> upgrades_;
};

int trialsAsked() {
    const char* asked = std::getenv("SMITHYARD_DURABILITY_TRIALS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 8;
}

// What the program last wrote to the save: the file and the log beside it.
std::string writtenState(const fs::path& save) {
    std::string state;
    for (const fs::path& file : {save, fs::path(save.string() + "-wal")}) {
        std::error_code error;
        const auto size = fs::file_size(file, error);
        const auto time = fs::last_write_time(file, error);
        state += std::to_string(error ? 0 : size) + "@" +
                 std::to_string(error ? 0 : time.time_since_epoch().count()) + " ";
    }
    return state;
}

// Starts the real program on the save and kills it: at the first purchase it saves when asked for one
// (`killAtSpend`), else the given time after it first wrote to the save. False if it ended any other way.
bool killedAfter(const fs::path& save, std::chrono::milliseconds wait, uint64_t seed, int killAtSpend = 0) {
    const std::string before = writtenState(save);
    testing_support::ChildProcess child([&] {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (killAtSpend > 0) setenv("SMITHYARD_KILL_AFTER_SPEND", std::to_string(killAtSpend).c_str(), 1);
        const std::string seedText = std::to_string(seed);
        execl(SMITHYARD_PROGRAM, "smithyard", "run", "--scene", kShop.c_str(), "--save", save.c_str(),
              "--minutes", "100000", "--seed", seedText.c_str(), "--quiet", static_cast<char*>(nullptr));
        return 127;
    });
    if (killAtSpend == 0) {
        if (child.whileRunningUntil([&] { return writtenState(save) != before; }))
            std::this_thread::sleep_for(wait);
        child.signal(SIGKILL);
    }
    const auto status = child.wait();
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
}

TEST(DurabilityTest, KilledAtRandomMomentsTheGameContinuesAndKeepsWhatItBought) {
    const testing_support::TempFolder temp("durability");
    const std::filesystem::path& dir = temp.path();
    const fs::path save = dir / "save.sqlite";
    const PriceList prices;
    std::mt19937 random(20261224);
    // From its first write: long enough to pass several saves, short enough that kills land everywhere.
    std::uniform_int_distribution<int> waitMs(0, 360);

    const int trials = trialsAsked();
    int failures = 0, fileAloneBehind = 0;
    double mostBehind = 0;
    PriceList::Progress last;
    for (int trial = 0; trial < trials; ++trial) {
        // The first run is killed as its first purchase reaches the disk, so there is something to lose,
        // however slow the machine.
        const auto wait = std::chrono::milliseconds(waitMs(random));
        ASSERT_TRUE(killedAfter(save, wait, trial + 1, trial == 0 ? 1 : 0)) << "trial " << trial;
        if (!fs::exists(save)) continue; // killed before it made the save: nothing to lose yet
        // As a backup that copies only the file would find it: what it lacks of the save, log and all.
        const fs::path alone = dir / "alone.sqlite";
        fs::copy_file(save, alone, fs::copy_options::overwrite_existing);
        try {
            const auto fromFile = prices.of(engine::SqliteStore(alone));
            engine::SqliteStore opened(save);
            const auto now = prices.of(opened);
            bool kept = now.coins + now.bought >= last.coins + last.bought;
            for (const auto& [key, held] : last.held)
                kept = kept && now.held.at(key) >= held;
            if (!kept) {
                ++failures;
                ADD_FAILURE() << "trial " << trial << ": coins " << last.coins << " + bought " << last.bought
                              << " became " << now.coins << " + " << now.bought;
            }
            const double behind = (now.coins + now.bought) - (fromFile.coins + fromFile.bought);
            fileAloneBehind += behind > 0 ? 1 : 0;
            mostBehind = std::max(mostBehind, behind);
            last = now;
        } catch (const engine::StoreError& e) {
            ++failures;
            ADD_FAILURE() << "trial " << trial << ": " << e.what();
        }
    }
    std::cout << trials << " trials, " << failures << " failures; the last save holds " << last.coins
              << " coins and " << last.bought << " coins of purchases; the file alone was behind in "
              << fileAloneBehind << " trials, by at most " << mostBehind << " coins\n";
    EXPECT_GT(last.bought, 0) << "the runs never got to buy anything";
}

} // namespace
