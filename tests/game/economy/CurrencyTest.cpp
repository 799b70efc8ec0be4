// The coin balance: loaded as stored, kept whole (halves to even) within the 32-bit range, listeners told
// before the store is written and flushed, and a refused spend that leaves no trace.
#include "game/economy/Currency.h"

#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::MemoryStore;
using game::Currency;

namespace {

// Loads a coin balance from a seeded in-memory store and checks what a change leaves in three
// places: the balance in memory, the listeners' record and the store with its save count. A change
// is rounded and clamped first, then told to the listeners, then written and flushed; a refused
// one must leave the three untouched. The wallet bundles store, currency and one recording
// listener, with the store declared first so that it outlives the currency writing to it. Restarts
// are played by loading a second currency from the same store.
struct Wallet {
    MemoryStore store;
    Currency currency;
    std::vector<double> heard;

    explicit Wallet(double balance) {
        store.setDouble("cash", balance);
        // The listener captures this wallet's address, so a wallet must stay where it was built; a
        // copy would still report to the original's list.
        currency.Initialize(store, "cash", [this](double v) { heard.push_back(v); });
        // Loading reports the balance too; dropping that entry leaves just what the tested change
        // reports.
        heard.clear();
    }
};

TEST(CurrencyInitialize, AFreshInstallStartsAtInitialCoinAndStoresNothingYet) {
    MemoryStore store;
    Currency currency;
    currency.initialCoin = 50;
    std::vector<double> heard;
    currency.Initialize(store, "cash", [&](double v) { heard.push_back(v); });
    EXPECT_EQ(currency.CurrentCoin(), 50.0f);
    EXPECT_EQ(heard, std::vector<double>{50.0});
    EXPECT_FALSE(store.hasKey("cash"));
    EXPECT_EQ(store.saveCount(), 0);
}

TEST(CurrencyInitialize, TheStoredBalanceIsTakenUnrounded) {
    MemoryStore store;
    store.setFloat("cash", 10.5f);
    Currency currency;
    currency.initialCoin = 50;
    currency.Initialize(store, "cash");
    // The stored 10.5 wins over initialCoin, which counts only while the key is missing. Loading
    // does not round; a change does.
    EXPECT_EQ(currency.currentCoin, 10.5f);
    // Without a listener the list still exists and is empty.
    ASSERT_TRUE(currency.UpdateUI.has_value());
    EXPECT_TRUE(currency.UpdateUI->empty());
}

// A hand-edited balance is brought into the int range that every stored balance is clamped to.
TEST(CurrencyInitialize, AStoredBalanceOutsideWhatTheGameWritesIsClamped) {
    for (const auto& [stored, loaded] : {std::pair{-3.4e38f, -2147483648.0}, std::pair{3.4e38f, 2147483647.0},
                                         std::pair{-1000.0f, -1000.0}}) {
        MemoryStore store;
        store.setFloat("cash", stored);
        Currency currency;
        currency.Initialize(store, "cash");
        EXPECT_EQ(currency.currentCoin, loaded) << stored;
    }
}

TEST(CurrencyChange, EveryChangeRoundsHalvesToEvenStoresAndFlushes) {
    struct Case {
        double start;
        double add;
        double expected;
    };
    constexpr double kMax = 2147483647.0;
    // The sum is rounded, not the amount added: 10 + 2.5 = 12.5 goes to 12 and 10 + 3.5 = 13.5 to
    // 14, while 7.5 and 8.5 both end at 8. Sums beyond the int range, infinity included, stop at
    // its ends.
    for (const Case c : {Case{10, 2.5f, 12},
                         {10, 3.5f, 14},
                         {10, 0.4f, 10},
                         {10, 0.6f, 11},
                         {0, -2.5f, -2},
                         {7, 0.5f, 8},
                         {8, 0.5f, 8},
                         {2e9f, 2e9f, kMax},
                         {-2e9f, -2e9f, -2147483648.0f},
                         {1, std::numeric_limits<double>::infinity(), kMax},
                         {2147480000, 1, 2147480001},
                         {2147483000, 0.6, 2147483001},
                         {2147483646, 1, kMax}}) {
        Wallet w(c.start);
        w.currency.AddCoin(c.add);
        EXPECT_EQ(w.currency.currentCoin, c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(w.heard, std::vector<double>{c.expected});
        EXPECT_EQ(w.store.getDouble("cash", -1), c.expected);
        // Seeding the store does not flush it, so the one save belongs to the change.
        EXPECT_EQ(w.store.saveCount(), 1);
    }
}

// A float holds whole numbers exactly only up to 2^24: near two billion coins, every payment under 128
// coins vanished. Every coin counts up to the clamp, through purchases and restarts.
TEST(CurrencyChange, EveryWholeCoinUpToTheClampIsKeptAcrossPaymentsPurchasesAndRestarts) {
    Wallet w(2147480000);
    // Floats just below 2^31 lie 128 apart, so adding 3 would leave the balance unmoved; as a
    // double it climbs from 2147480000 to 2147483000.
    for (int payment = 0; payment < 1000; ++payment)
        w.currency.AddCoin(3);
    EXPECT_EQ(w.currency.currentCoin, 2147483000.0);
    EXPECT_TRUE(w.currency.SubtractCoin(999));
    // One coin more than the 2147482001 left, so it is refused.
    EXPECT_FALSE(w.currency.SubtractCoin(2147482002));
    EXPECT_EQ(w.currency.currentCoin, 2147482001.0);

    Currency restarted;
    restarted.Initialize(w.store, "cash");
    EXPECT_EQ(restarted.currentCoin, 2147482001.0);
}

// Saves from before the balance was a double hold it as a float: it loads as the same number.
TEST(CurrencyInitialize, ABalanceStoredAsAFloatLoadsAsItDid) {
    MemoryStore store;
    store.setFloat("cash", 16777216.0f);
    Currency currency;
    currency.Initialize(store, "cash");
    EXPECT_EQ(currency.currentCoin, 16777216.0);
    // 2^24 + 1 is the first whole number a float cannot hold, so the check below also shows that
    // the balance is written back as a double.
    currency.AddCoin(1);
    EXPECT_EQ(store.getDouble("cash", -1), 16777217.0);
}

TEST(CurrencySpend, AnExactBalanceSufficesAndAShortOneLeavesNoTrace) {
    Wallet w(100);
    EXPECT_TRUE(w.currency.SubtractCoin(100));
    EXPECT_EQ(w.currency.currentCoin, 0.0f);
    EXPECT_EQ(w.store.getFloat("cash", -1), 0.0f);
    EXPECT_EQ(w.store.saveCount(), 1);

    w.heard.clear();
    EXPECT_FALSE(w.currency.SubtractCoin(0.5f));
    EXPECT_EQ(w.currency.currentCoin, 0.0f);
    EXPECT_TRUE(w.heard.empty());
    EXPECT_EQ(w.store.saveCount(), 1);

    Wallet fresh(30);
    // The price is compared before any rounding: 30 − 30.5 is −0.5, which would round to zero and
    // let the purchase through.
    EXPECT_FALSE(fresh.currency.SubtractCoin(30.5f));
    EXPECT_TRUE(fresh.heard.empty());
    EXPECT_EQ(fresh.store.saveCount(), 0);
    EXPECT_EQ(fresh.store.getFloat("cash", -1), 30.0f); // as seeded, never rewritten

    Wallet change(10);
    EXPECT_TRUE(change.currency.SubtractCoin(2.5f)); // 7.5 rounds to the even 8
    EXPECT_EQ(change.currency.currentCoin, 8.0f);
}

TEST(CurrencyListeners, HearTheBalanceBeforeItIsStoredAndCanLeave) {
    Wallet w(10);
    float storedWhenTold = -1;
    int savesWhenTold = -1;
    const auto id = w.currency.Subscribe(
        [&](float) {
            storedWhenTold = w.store.getFloat("cash", -1);
            savesWhenTold = w.store.saveCount();
        },
        /*invoke=*/true);
    EXPECT_EQ(w.heard, std::vector<double>{10.0}); // subscribing with invoke tells every listener
    w.currency.AddCoin(5);
    // The store still held the old 10 while the listener was told of 15, so a listener must take
    // the balance from its argument.
    EXPECT_EQ(storedWhenTold, 10.0f);
    EXPECT_EQ(savesWhenTold, 0);

    w.currency.Unsubscribe(id);
    storedWhenTold = -1;
    w.currency.AddCoin(1);
    EXPECT_EQ(storedWhenTold, -1.0f);
    // Unsubscribing removed one listener; the wallet's own still heard 16.
    EXPECT_EQ(w.heard, (std::vector<double>{10.0, 15.0, 16.0}));
}

TEST(CurrencyFaults, NotANumberAndUseBeforeLoadingAreRefused) {
    Wallet w(10);
    // The amount is checked before anything changes, so balance, listeners and store stay as they
    // were.
    EXPECT_THROW(w.currency.AddCoin(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(w.currency.SubtractCoin(std::nanf("")), std::invalid_argument);
    EXPECT_EQ(w.currency.currentCoin, 10.0f);
    EXPECT_TRUE(w.heard.empty());
    EXPECT_EQ(w.store.saveCount(), 0);

    Currency unloaded;
    EXPECT_THROW(unloaded.AddCoin(1), std::logic_error);
    EXPECT_EQ(unloaded.currentCoin, 0.0f);
}

TEST(CurrencySave, WritesTheBalanceUnderTheGivenKeyAndFlushes) {
    Wallet w(42);
    // The key need not be the one the balance was loaded from.
    w.currency.Save("backup");
    EXPECT_EQ(w.store.getFloat("backup", -1), 42.0f);
    EXPECT_EQ(w.store.saveCount(), 1);
}

} // namespace
