// The real program killed with SIGKILL at random moments and as a purchase reaches the disk, over and
// over, each run continuing from the save the last one left. After every kill the save must open, and nothing
// bought may be gone: no bought slot, forge level, unlocked area or counter upgrade disappears, and the
// balance plus the price of everything bought (the coins earned, in effect) never falls, as it would if a
// purchase were paid for and lost.
//
// Kills during the start-up check leave its private copy of the save behind: the next start removes it, so
// they never pile up.
//
// A handful of trials run with the tests; SMITHYARD_DURABILITY_TRIALS=1000 runs a long trial by hand.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "game/GameTypes.h"
#include "game/economy/Slot.h"
#include "game/frame/GameManager.h"
#include "game/shopfloor/CounterManager.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        settings_.store = &store_;
        scene_ = engine::ContentLoader(registry_).loadSceneFile(kShop, settings_);
        for (game::GameManager* manager : scene_->findAll<game::GameManager>())
            for (size_t i = 0; i < manager->slots.size(); ++i)
                if (manager->slots[i]) slots_["p_id" + std::to_string(i)] = manager->slots[i]->price;
        // Forges and areas that a later expansion reveals start inactive, out of the scene's search: they are
        // read from the content itself.
        const auto content = nlohmann::json::parse(std::ifstream(kShop));
        priceForgesAndAreas(content["objects"]);
        for (game::CounterManager* counters : scene_->findAll<game::CounterManager>()) {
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
        p.coins = save.getDouble("cash", 60);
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
    void priceForgesAndAreas(const nlohmann::json& objects) {
        for (const auto& object : objects) {
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                const std::string type = component.value("type", "");
                if (type == "ForgerManager")
                    for (const auto& level : component.value("Pricing", nlohmann::json::array()))
                        levels_[component.value("keyid", "FFO01")].push_back(level.value("value", 0.0));
                if (type == "unlockAble") areas_[object.value("name", "")] = component.value("Price", 0.0);
            }
            priceForgesAndAreas(object.value("children", nlohmann::json::array()));
        }
    }

    engine::ComponentRegistry registry_ = game::gameRegistry();
    engine::MemoryStore store_;
    engine::SceneSettings settings_;
    std::unique_ptr<engine::Scene> scene_;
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

enum class Ending { Killed, NothingLeftToBuy, Other };

// Starts the real program on the save and kills it: at the `killAtSpend`-th purchase it saves when asked
// for one (a save with everything bought has none: the run is then ended after a while), else the given
// time after it first wrote to the save.
Ending killedAfter(const fs::path& save, std::chrono::milliseconds wait, uint64_t seed, int killAtSpend = 0) {
    const std::string before = writtenState(save);
    const fs::path temp = save.parent_path() / "tmp";
    testing_support::ChildProcess child([&] {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        setenv("TMPDIR", temp.c_str(), 1);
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
    const auto status = child.wait(std::chrono::seconds(killAtSpend > 0 ? 20 : 180));
    if (!status) return killAtSpend > 0 ? Ending::NothingLeftToBuy : Ending::Other;
    return WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL ? Ending::Killed : Ending::Other;
}

// One save played on by run after run, each killed; what a kill must never lose is checked on it.
class KilledSave {
public:
    KilledSave(const PriceList& prices, fs::path save) : prices_(prices), save_(std::move(save)) {}

    // After a kill: the save opens, and nothing bought or earned is gone. A kill right after a purchase
    // reached the disk must find that purchase kept.
    void check(int trial, bool atPurchase) {
        if (!fs::exists(save_)) return; // killed before it made the save: nothing to lose yet
        // As a backup that copies only the file would find it: what it lacks of the save, log and all.
        const fs::path alone = save_.parent_path() / "alone.sqlite";
        fs::copy_file(save_, alone, fs::copy_options::overwrite_existing);
        try {
            const auto fromFile = prices_.of(engine::SqliteStore(alone));
            engine::SqliteStore opened(save_);
            const auto now = prices_.of(opened);
            bool kept = now.coins + now.bought >= last_.coins + last_.bought;
            for (const auto& [key, held] : last_.held)
                kept = kept && now.held.at(key) >= held;
            if (atPurchase) kept = kept && now.bought > last_.bought;
            if (!kept) {
                ++failures;
                ADD_FAILURE() << save_.filename() << " trial " << trial
                              << (atPurchase ? " (at a purchase)" : "") << ": coins " << last_.coins
                              << " + bought " << last_.bought << " became " << now.coins << " + "
                              << now.bought;
            }
            const double behind = (now.coins + now.bought) - (fromFile.coins + fromFile.bought);
            fileAloneBehind += behind > 0 ? 1 : 0;
            mostBehind = std::max(mostBehind, behind);
            last_ = now;
        } catch (const engine::StoreError& e) {
            ++failures;
            ADD_FAILURE() << save_.filename() << " trial " << trial << ": " << e.what();
        }
    }
    // Everything is bought: the next trials start a fresh shop.
    void startAfresh() {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(save_.string() + suffix);
        last_ = {};
        ++fresh;
    }
    const fs::path& save() const { return save_; }
    const PriceList::Progress& last() const { return last_; }

    int failures = 0, fileAloneBehind = 0, fresh = 0;
    double mostBehind = 0;

private:
    const PriceList& prices_;
    fs::path save_;
    PriceList::Progress last_;
};

TEST(DurabilityTest, KilledAtRandomMomentsAndAtPurchasesTheGameContinuesAndKeepsWhatItBought) {
    const fs::path dir = fs::temp_directory_path() / ("smithyard-durability-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const PriceList prices;
    std::mt19937 random(20261224);
    // From its first write: long enough to pass several saves, short enough that kills land everywhere.
    std::uniform_int_distribution<int> waitMs(0, 360);
    KilledSave anyMoment(prices, dir / "save.sqlite"), atPurchases(prices, dir / "purchases.sqlite");

    const int trials = trialsAsked();
    int purchaseKills = 0;
    for (int trial = 0; trial < trials; ++trial) {
        // Every other run is killed as its first, second or third purchase reaches the disk.
        if (trial % 2 == 0) {
            const int spend = 1 + static_cast<int>(random() % 3);
            const Ending ending = killedAfter(atPurchases.save(), {}, trial + 1, spend);
            ASSERT_NE(ending, Ending::Other) << "trial " << trial;
            if (ending == Ending::NothingLeftToBuy) {
                atPurchases.startAfresh();
                continue;
            }
            ++purchaseKills;
            atPurchases.check(trial, true);
        } else {
            const auto wait = std::chrono::milliseconds(waitMs(random));
            ASSERT_EQ(killedAfter(anyMoment.save(), wait, trial + 1), Ending::Killed) << "trial " << trial;
            anyMoment.check(trial, false);
        }
    }
    std::cout << trials << " trials, " << purchaseKills << " of them killed at a purchase; "
              << anyMoment.failures + atPurchases.failures
              << " failures; the save killed at random moments holds " << anyMoment.last().coins
              << " coins and " << anyMoment.last().bought
              << " coins of purchases; the file alone was behind in " << anyMoment.fileAloneBehind
              << " trials, by at most " << anyMoment.mostBehind << " coins; the save killed at purchases was "
              << "started afresh " << atPurchases.fresh << " times\n";
    EXPECT_GT(atPurchases.last().bought + atPurchases.fresh, 0) << "the runs never got to buy anything";
    EXPECT_GT(purchaseKills, 0);
    int copiesLeft = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "tmp"))
        ++copiesLeft;
    EXPECT_LE(copiesLeft, 1) << "start-up copies of the save piled up";
    fs::remove_all(dir);
}

} // namespace
