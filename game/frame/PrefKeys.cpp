/*
 * Stores and restores game progress as entries of a key-value store that the caller passes in.
 * Reads and writes take their keys from the same small functions, so both sides agree on the
 * spelling, and a read hands the store the default to use for an absent key. Writes replace the
 * entry and stay pending, except for the cash balance, which is saved at once.
 */
#include "game/frame/PrefKeys.h"

#include "game/frame/KorrExtensions.h"

namespace game {

std::string PrefKeys::cash() {
    return "cash";
}
std::string PrefKeys::customerCount() {
    return "CustomerCount";
}
std::string PrefKeys::unlockedClerks() {
    return "unlockedClerks";
}
std::string PrefKeys::unlockedCashTaker() {
    return "unlockedCashTaker";
}
std::string PrefKeys::counterUnlockIndex() {
    return "CINDEX";
}
std::string PrefKeys::slotKey(int index) {
    return "p_id" + std::to_string(index);
}
// Station ids, unlockable names and upgrade names go into the store without a prefix, so they
// share one set of keys. Two of them with equal text would use the same entry.
std::string PrefKeys::forgerKey(const std::string& keyid) {
    return keyid;
}
std::string PrefKeys::unlockableKey(const std::string& objectName) {
    return objectName;
}
std::string PrefKeys::upgradeKey(const std::string& upgradeName, const std::string& suffix) {
    return upgradeName + suffix;
}

double PrefKeys::readCash(const engine::KeyValueStore& store, double initialCoin) {
    return store.getDouble(cash(), initialCoin);
}

void PrefKeys::writeCash(engine::KeyValueStore& store, double balance) {
    writeCash(store, cash(), balance);
}

// The save must follow the set, or the new balance would miss it. It is also what flushes the
// pending writes of the other keys.
void PrefKeys::writeCash(engine::KeyValueStore& store, const std::string& key, double balance) {
    store.setDouble(key, balance);
    store.save();
}

// `custCount` is only a fallback: a read does not write it to the store.
int PrefKeys::readCustomerCount(const engine::KeyValueStore& store, int custCount) {
    return store.getInt(customerCount(), custCount);
}

void PrefKeys::writeCustomerCount(engine::KeyValueStore& store, int count) {
    store.setInt(customerCount(), count);
}

int PrefKeys::readUnlockedClerks(const engine::KeyValueStore& store) {
    return store.getInt(unlockedClerks(), kNoStaff);
}

// Takes the complete new total, not an increment, so the caller adds to the stored figure first.
void PrefKeys::writeUnlockedClerks(engine::KeyValueStore& store, int total) {
    store.setInt(unlockedClerks(), total);
}

int PrefKeys::readUnlockedCashTakers(const engine::KeyValueStore& store) {
    return store.getInt(unlockedCashTaker(), kNoStaff);
}

void PrefKeys::writeUnlockedCashTakers(engine::KeyValueStore& store, int total) {
    store.setInt(unlockedCashTaker(), total);
}

bool PrefKeys::isSlotBought(const engine::KeyValueStore& store, int index) {
    return store.getInt(slotKey(index), kNotBought) == kBought;
}

void PrefKeys::markSlotBought(engine::KeyValueStore& store, int index) {
    store.setInt(slotKey(index), kBought);
}

// Tells a station never levelled from one stored at level 0, which readForgerLevel reports alike.
bool PrefKeys::hasForgerLevel(const engine::KeyValueStore& store, const std::string& keyid) {
    return store.hasKey(forgerKey(keyid));
}

int PrefKeys::readForgerLevel(const engine::KeyValueStore& store, const std::string& keyid) {
    return store.getInt(forgerKey(keyid), kFirstLevel);
}

// `level` is an int, so the int overload is chosen and the entry matches the getInt in
// readForgerLevel.
void PrefKeys::writeForgerLevel(engine::KeyValueStore& store, const std::string& keyid, int level) {
    KorrExtensions::SaveToPlayerPref(level, forgerKey(keyid), store);
}

bool PrefKeys::isUnlocked(const engine::KeyValueStore& store, const std::string& objectName) {
    return store.getInt(unlockableKey(objectName), kLocked) == kUnlocked;
}

void PrefKeys::markUnlocked(engine::KeyValueStore& store, const std::string& objectName) {
    KorrExtensions::SaveToPlayerPref(kUnlocked, unlockableKey(objectName), store);
}

int PrefKeys::readUpgradeIndex(const engine::KeyValueStore& store, const std::string& upgradeName,
                               const std::string& suffix) {
    return store.getInt(upgradeKey(upgradeName, suffix), kFirstRow);
}

void PrefKeys::writeUpgradeIndex(engine::KeyValueStore& store, const std::string& upgradeName, int index) {
    store.setInt(upgradeKey(upgradeName), index);
}

void PrefKeys::writeCounterUnlockIndex(engine::KeyValueStore& store, int index) {
    store.setInt(counterUnlockIndex(), index);
}

} // namespace game
