#pragma once
// PrefKeys: every key of the saved progress, its default, and the one way to read or write it.
//
// All progress lives in the store as 32-bit ints or floats; a fresh install is an empty store and every
// absent key reads as its default, never as an error. A key read with the other type than it was written
// with reads as the default too (the store never converts). Nothing here validates what it reads.
//
//   key                               value  default                 written when
//   "cash"                            number the bank's initialCoin  after every change of the balance
//   "CustomerCount"                   int    GameManager::CustCount  one more customer per counter bought
//   "unlockedClerks"                  int    0                       a clerk is hired (stored total + 1)
//   "unlockedCashTaker"               int    0                       a cash taker is hired (stored total + 1)
//   "p_id" + slot index ("p_id3")     int    0                       a purchase slot is bought (1)
//   a forger station's keyid          int    0                       a paid forger level-up (the new level)
//   an unlockable's object name       int    0                       an area is unlocked (1)
//   an upgrade table's upgradeName    int    0                       a paid upgrade (the new row index)
//   "CINDEX"                          int    -                       a counter level opens the next counter
//
// Flushing: only the coin balance flushes (writeCash saves the store right after setting "cash"). Every
// other write waits for the next coin change, which in play follows within seconds.
//
// Usage: `PrefKeys::readCash(scene().store(), currency.initialCoin)`, `PrefKeys::markSlotBought(store, i)`,
// `PrefKeys::slotKey(3)` == "p_id3".
#include "engine/store/KeyValueStore.h"

#include <string>

namespace game {

class PrefKeys {
public:
    // Keys.
    static std::string cash();               // "cash"
    static std::string customerCount();      // "CustomerCount"
    static std::string unlockedClerks();     // "unlockedClerks"
    static std::string unlockedCashTaker();  // "unlockedCashTaker"
    static std::string counterUnlockIndex(); // "CINDEX"
    static std::string slotKey(int index);   // "p_id" + index in decimal, no separator, no leading zeros
    static std::string forgerKey(const std::string& keyid);          // the station's keyid itself
    static std::string unlockableKey(const std::string& objectName); // the unlockable's object name itself
    // A table is read under upgradeName + suffix but always written under upgradeName alone.
    static std::string upgradeKey(const std::string& upgradeName, const std::string& suffix = "");

    // Defaults and the flag values that count.
    static constexpr int kNoStaff = 0;    // "unlockedClerks", "unlockedCashTaker"
    static constexpr int kNotBought = 0;  // "p_id"+n
    static constexpr int kBought = 1;     // "p_id"+n: only exactly 1 means bought
    static constexpr int kLocked = 0;     // unlockables
    static constexpr int kUnlocked = 1;   // unlockables: only exactly 1 means unlocked
    static constexpr int kFirstLevel = 0; // forger stations
    static constexpr int kFirstRow = 0;   // upgrade tables
    static constexpr const char* kDefaultForgerKeyid = "FFO01";

    // The coin balance. writeCash is the game's only flush.
    // The balance is stored as the store's widest number, so that every whole coin up to the 32-bit limit
    // comes back exactly; a save holding it as a float reads the same.
    static double readCash(const engine::KeyValueStore& store, double initialCoin);
    static void writeCash(engine::KeyValueStore& store, double balance);
    static void writeCash(engine::KeyValueStore& store, const std::string& key, double balance);

    // Customers per counter; the default is the game manager's in-memory count.
    static int readCustomerCount(const engine::KeyValueStore& store, int custCount);
    static void writeCustomerCount(engine::KeyValueStore& store, int count);

    // Hire totals.
    static int readUnlockedClerks(const engine::KeyValueStore& store);
    static void writeUnlockedClerks(engine::KeyValueStore& store, int total);
    static int readUnlockedCashTakers(const engine::KeyValueStore& store);
    static void writeUnlockedCashTakers(engine::KeyValueStore& store, int total);

    // Purchase slots.
    static bool isSlotBought(const engine::KeyValueStore& store, int index);
    static void markSlotBought(engine::KeyValueStore& store, int index);

    // Forger stations (written through KorrExtensions::SaveToPlayerPref).
    static bool hasForgerLevel(const engine::KeyValueStore& store, const std::string& keyid);
    static int readForgerLevel(const engine::KeyValueStore& store, const std::string& keyid);
    static void writeForgerLevel(engine::KeyValueStore& store, const std::string& keyid, int level);

    // Unlockable areas (written through KorrExtensions::SaveToPlayerPref).
    static bool isUnlocked(const engine::KeyValueStore& store, const std::string& objectName);
    static void markUnlocked(engine::KeyValueStore& store, const std::string& objectName);

    // Upgrade tables.
    static int readUpgradeIndex(const engine::KeyValueStore& store, const std::string& upgradeName,
                                const std::string& suffix = "");
    static void writeUpgradeIndex(engine::KeyValueStore& store, const std::string& upgradeName, int index);

    // The counter manager's unlock index; nothing reads it back.
    static void writeCounterUnlockIndex(engine::KeyValueStore& store, int index);
};

} // namespace game
