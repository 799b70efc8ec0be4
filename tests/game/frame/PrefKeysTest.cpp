// The saved-progress table: how each key is formed, what an absent or mistyped key reads as, and that only
// the coin balance flushes the store.
#include "game/frame/PrefKeys.h"

#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

using engine::MemoryStore;
using game::PrefKeys;

namespace {

// Each row pairs what a key function returns with the literal name in the save; changing one of
// these names would orphan the progress already stored under it.
TEST(PrefKeysNames, EveryKeyIsFormedAsTheSaveExpects) {
    struct Case {
        std::string key;
        std::string expected;
    };
    // Only the first element spells out Case: the list's element type is deduced from it, and the
    // bare braces after it are converted to that type.
    for (const Case& c : {Case{PrefKeys::cash(), "cash"},
                          {PrefKeys::customerCount(), "CustomerCount"},
                          {PrefKeys::unlockedClerks(), "unlockedClerks"},
                          {PrefKeys::unlockedCashTaker(), "unlockedCashTaker"},
                          {PrefKeys::counterUnlockIndex(), "CINDEX"},
                          {PrefKeys::slotKey(0), "p_id0"},
                          {PrefKeys::slotKey(12), "p_id12"},
                          {PrefKeys::forgerKey("FFO01"), "FFO01"},
                          {PrefKeys::unlockableKey("Area 2"), "Area 2"},
                          {PrefKeys::upgradeKey("counterUpg"), "counterUpg"},
                          {PrefKeys::upgradeKey("counterUpg", "_b"), "counterUpg_b"}})
        EXPECT_EQ(c.key, c.expected);
    EXPECT_STREQ(PrefKeys::kDefaultForgerKeyid, "FFO01");
}

// With nothing stored, the coin balance and the customer count read as the fallback the caller
// passes, here 50 and 1; the other reads take no fallback and give 0 or false.
TEST(PrefKeysDefaults, AFreshStoreReadsAsAFreshInstall) {
    const MemoryStore store;
    EXPECT_EQ(PrefKeys::readCash(store, 50), 50.0f);
    EXPECT_EQ(PrefKeys::readCustomerCount(store, 1), 1);
    EXPECT_EQ(PrefKeys::readUnlockedClerks(store), 0);
    EXPECT_EQ(PrefKeys::readUnlockedCashTakers(store), 0);
    EXPECT_FALSE(PrefKeys::isSlotBought(store, 3));
    EXPECT_FALSE(PrefKeys::hasForgerLevel(store, "FFO01"));
    EXPECT_EQ(PrefKeys::readForgerLevel(store, "FFO01"), 0);
    EXPECT_FALSE(PrefKeys::isUnlocked(store, "Area"));
    EXPECT_EQ(PrefKeys::readUpgradeIndex(store, "counterUpg"), 0);
}

TEST(PrefKeysFlags, OnlyExactlyOneCountsAsBoughtOrUnlocked) {
    MemoryStore store;
    store.setInt("p_id2", 5);
    store.setInt("p_id1", 1);
    store.setInt("Area", 2);
    store.setFloat("p_id4", 1.0f); // as a save tool may write it: still exactly one
    // 1.5 would become 1 if the flag were cut to an int before the comparison, so this key shows
    // that the stored number itself must equal one.
    store.setFloat("p_id5", 1.5f);
    EXPECT_FALSE(PrefKeys::isSlotBought(store, 2));
    EXPECT_TRUE(PrefKeys::isSlotBought(store, 1));
    EXPECT_TRUE(PrefKeys::isSlotBought(store, 4));
    EXPECT_FALSE(PrefKeys::isSlotBought(store, 5));
    EXPECT_FALSE(PrefKeys::isUnlocked(store, "Area"));
    // Overwrites the stored 2 with 1, so a key that held another number can still be unlocked.
    PrefKeys::markUnlocked(store, "Area");
    EXPECT_TRUE(PrefKeys::isUnlocked(store, "Area"));
}

TEST(PrefKeysFlush, OnlyTheCoinBalanceFlushes) {
    MemoryStore store;
    PrefKeys::writeCustomerCount(store, 2);
    PrefKeys::writeUnlockedClerks(store, 4);
    PrefKeys::writeUnlockedCashTakers(store, 1);
    PrefKeys::markSlotBought(store, 0);
    PrefKeys::writeForgerLevel(store, "FFO01", 0);
    PrefKeys::markUnlocked(store, "Area");
    PrefKeys::writeUpgradeIndex(store, "counterUpg", 2);
    PrefKeys::writeCounterUnlockIndex(store, 3);
    // Eight writes have gone through without a flush, so the one counted after writeCash belongs
    // to that call alone.
    EXPECT_EQ(store.saveCount(), 0);
    PrefKeys::writeCash(store, 120);
    EXPECT_EQ(store.saveCount(), 1);

    // The -1 fallback matches no value written above, so a key that was never stored cannot pass
    // for a right one.
    EXPECT_EQ(store.getFloat("cash", -1), 120.0f);
    EXPECT_EQ(store.getInt("CustomerCount", -1), 2);
    EXPECT_EQ(store.getInt("unlockedClerks", -1), 4);
    EXPECT_EQ(store.getInt("unlockedCashTaker", -1), 1);
    EXPECT_EQ(store.getInt("p_id0", -1), 1);
    EXPECT_TRUE(PrefKeys::hasForgerLevel(store, "FFO01")); // level 0 stored still counts as present
    EXPECT_EQ(store.getInt("Area", -1), 1);
    EXPECT_EQ(store.getInt("counterUpg", -1), 2);
    EXPECT_EQ(store.getInt("CINDEX", -1), 3);
}

// The game never writes them so, but a save tool or a hand edit may: the number is kept when exact.
TEST(PrefKeysTypes, AKeyWrittenWithTheOtherTypeReadsWhenExact) {
    MemoryStore store;
    store.setInt("cash", 1630);
    store.setFloat("CustomerCount", 3);
    // 2.5 has no exact int, so the read gives the 0 of an absent key and not a cut-off 2.
    store.setFloat("unlockedClerks", 2.5f);
    EXPECT_EQ(PrefKeys::readCash(store, 50), 1630.0f);
    EXPECT_EQ(PrefKeys::readCustomerCount(store, 1), 3);
    EXPECT_EQ(PrefKeys::readUnlockedClerks(store), 0);
}

} // namespace
