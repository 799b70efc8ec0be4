/*
 * Checks that the in-memory and the SQLite store obey the same rules on types, fallbacks, key
 * identity and refused values. A table of backends is crossed with a table of writes and expected
 * reads, and the tests reach the store through a wrapper that hides which backend is in use. A
 * parameterized test writes, lets the wrapper restart the store if its backend asks for that, and
 * only then reads. The last test uses the in-memory store directly to check its save counter.
 */
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
namespace {

using Written = std::variant<int32_t, float>;

// Every rule must hold in memory, in the file before a restart, and after one: the third backend saves
// and reopens between writing and reading, so what SQLite does to types on disk is tested too.
struct Backend {
    const char* name;
    // Set together with onDisk: a memory store opened anew would be empty.
    bool reopens;
    bool onDisk;
};

const Backend kBackends[] = {
    {"Memory", false, false},
    {"Sqlite", false, true},
    {"SqliteReopened", true, true},
};

// Owns one store and the folder its file lives in. Members are destroyed in reverse order, so the
// store closes before its folder goes; keep store_ declared last.
class StoreUnderTest {
public:
    // open() reads backend_ and folder_, so it runs in the body, once both are built.
    explicit StoreUnderTest(const Backend& backend) : backend_(backend) { store_ = open(); }

    KeyValueStore& operator*() { return *store_; }
    KeyValueStore* operator->() { return store_.get(); }

    // Call it between the writes and the reads. It replaces the store object, so a reference taken
    // from operator* earlier dangles afterwards.
    void restartIfReopening() {
        if (!backend_.reopens) return;
        // Sets reach the file at save, so without this the reopened store would lack them.
        store_->save();
        // The old store must be gone first: a second SqliteStore on a file still held is refused
        // as in use.
        store_.reset();
        store_ = open();
    }

private:
    // The path is the same on each call, which is how a reopened store finds the earlier save.
    std::unique_ptr<KeyValueStore> open() const {
        if (backend_.onDisk) return std::make_unique<SqliteStore>(folder_ / "save.sqlite");
        return std::make_unique<MemoryStore>();
    }

    Backend backend_;
    testing_support::TempFolder folder_;
    std::unique_ptr<KeyValueStore> store_;
};

struct TypeCase {
    const char* name;
    // Empty means nothing is written, so the key must be absent.
    std::vector<std::pair<std::string, Written>> writes; // applied in order
    std::string key;                                     // the key read back
    // Empty means getInt must return its fallback: 1630.0f reads as 1630, but 1.25f has no int.
    std::optional<int32_t> asInt;                        // what it holds as an int, if it is one
    // Empty where no float equals the int: 16777217 is 2^24 + 1, and the floats around it are
    // 16777216 and 16777218. Both readings empty means the key is absent.
    std::optional<float> asFloat;
};

// A number read as the other type comes back when it converts exactly, else as the default.
const TypeCase kTypeCases[] = {
    {"Absent", {}, "cash", {}, {}},
    {"Int", {{"cash", 42}}, "cash", 42, 42.0f},
    {"ZeroIntIsPresent", {{"cash", 0}}, "cash", 0, 0.0f},
    {"Float", {{"cash", 1.25f}}, "cash", {}, 1.25f},
    {"WholeFloatReadsAsInt", {{"cash", 1630.0f}}, "cash", 1630, 1630.0f},
    {"FloatReplacesInt", {{"cash", 5}, {"cash", 2.5f}}, "cash", {}, 2.5f},
    {"IntReplacesFloat", {{"cash", 2.5f}, {"cash", 5}}, "cash", 5, 5.0f},
    {"LastWriteWins", {{"cash", 1}, {"cash", 2}}, "cash", 2, 2.0f},
    {"IntMin",
     {{"k", std::numeric_limits<int32_t>::min()}},
     "k",
     std::numeric_limits<int32_t>::min(),
     -2147483648.0f},
    {"IntMaxIsNoFloat",
     {{"k", std::numeric_limits<int32_t>::max()}},
     "k",
     std::numeric_limits<int32_t>::max(),
     {}},
    {"IntPastFloatPrecision", {{"k", 16777217}}, "k", 16777217, {}},
    {"FloatAtIntMin", {{"k", -2147483648.0f}}, "k", std::numeric_limits<int32_t>::min(), -2147483648.0f},
    {"FloatPastIntMax", {{"k", 2147483648.0f}}, "k", {}, 2147483648.0f},
    {"FloatNotExactInDecimal", {{"k", 0.1f}}, "k", {}, 0.1f},
    {"NegativeZero", {{"k", -0.0f}}, "k", 0, -0.0f},
    {"ZeroThenNegativeZero", {{"k", 0.0f}, {"k", -0.0f}}, "k", 0, -0.0f},
    {"LargestFloat", {{"k", FLT_MAX}}, "k", {}, FLT_MAX},
    {"SmallestFloat",
     {{"k", std::numeric_limits<float>::denorm_min()}},
     "k",
     {},
     std::numeric_limits<float>::denorm_min()},
    {"KeysAreCaseSensitive", {{"CASH", 1}}, "cash", {}, {}},
    {"KeyPrefixIsAnotherKey", {{"p_id1", 1}}, "p_id10", {}, {}},
    {"EmptyKey", {{"", 9}}, "", 9, 9.0f},
    {"NonAsciiKey", {{"\xc3\xa9p\xc3\xa9\x65 1", 3}}, "\xc3\xa9p\xc3\xa9\x65 1", 3, 3.0f},
};

void write(KeyValueStore& store, const std::string& key, const Written& value) {
    if (const auto* i = std::get_if<int32_t>(&value))
        store.setInt(key, *i);
    else
        store.setFloat(key, std::get<float>(value));
}

// Bitwise, so a float that came back as a double-rounded neighbour or lost its sign is caught.
::testing::AssertionResult sameFloat(float expected, float actual) {
    // With == on the floats, 0.0f and -0.0f would pass as equal, though their sign bits differ.
    if (std::bit_cast<uint32_t>(expected) == std::bit_cast<uint32_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << expected << " (bits " << std::hex << std::bit_cast<uint32_t>(expected)
           << "), got " << actual << " (bits " << std::bit_cast<uint32_t>(actual) << ")";
}

class KeyValueStoreTypes : public ::testing::TestWithParam<std::tuple<Backend, TypeCase>> {};

// Each read is made with an explicit fallback and with the default one, so a stored value that
// happens to equal one fallback is still told from a missing key by the other.
TEST_P(KeyValueStoreTypes, ReadsBackWhatWasWrittenOrTheFallback) {
    const auto& [backend, c] = GetParam();
    StoreUnderTest store(backend);
    for (const auto& [key, value] : c.writes)
        write(*store, key, value);
    store.restartIfReopening();

    EXPECT_EQ(store->hasKey(c.key), c.asInt.has_value() || c.asFloat.has_value());
    // ZeroIntIsPresent needs a fallback other than 0: a store that took 0 for missing would return
    // 7 here.
    EXPECT_EQ(store->getInt(c.key, 7), c.asInt.value_or(7));
    EXPECT_EQ(store->getInt(c.key), c.asInt.value_or(0));
    // FloatReplacesInt stores 2.5 itself, so there the next read, falling back to 0, is the
    // telling one.
    EXPECT_TRUE(sameFloat(c.asFloat.value_or(2.5f), store->getFloat(c.key, 2.5f)));
    EXPECT_TRUE(sameFloat(c.asFloat.value_or(0.0f), store->getFloat(c.key)));
}

// Test names join both name fields, as in SqliteReopened_IntMin. GoogleTest wants them unique and
// made of letters, digits and underscores, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(, KeyValueStoreTypes,
                         ::testing::Combine(::testing::ValuesIn(kBackends), ::testing::ValuesIn(kTypeCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class KeyValueStoreBackends : public ::testing::TestWithParam<Backend> {};

// The numbering makes some keys prefixes of others, such as p_id1 and p_id10, and most thirds have
// no exact binary form.
TEST_P(KeyValueStoreBackends, KeepsManyKeysApart) {
    StoreUnderTest store(GetParam());
    for (int i = 0; i < 50; ++i) {
        store->setInt("p_id" + std::to_string(i), i);
        store->setFloat("f" + std::to_string(i), static_cast<float>(i) / 3.0f);
    }
    store.restartIfReopening();
    for (int i = 0; i < 50; ++i) {
        // No key is given -1, so a lost key shows even at i = 0, where the default fallback would
        // hide it.
        EXPECT_EQ(store->getInt("p_id" + std::to_string(i), -1), i);
        EXPECT_TRUE(sameFloat(static_cast<float>(i) / 3.0f, store->getFloat("f" + std::to_string(i), -1.0f)));
    }
}

// A save file holds finite numbers only, so NaN and the infinities are refused at the write, naming the
// key, and the old value stays.
TEST_P(KeyValueStoreBackends, RefusesNonFiniteFloatsAndKeepsTheOldValue) {
    StoreUnderTest store(GetParam());
    store->setFloat("cash", 10.0f);
    for (const float bad :
         {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        try {
            store->setFloat("cash", bad);
            // FAIL returns from the test, so the remaining values are not tried once one is
            // accepted.
            FAIL() << bad << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("\"cash\""), std::string::npos) << error.what();
        }
    }
    // Reading after the restart also shows that no refused value reached the file.
    store.restartIfReopening();
    EXPECT_EQ(store->getFloat("cash"), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(, KeyValueStoreBackends, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStoreMemory, CountsSaves) {
    MemoryStore store;
    EXPECT_EQ(store.saveCount(), 0);
    store.setInt("cash", 1);
    store.save();
    // Nothing changed since the previous save, yet this one counts too.
    store.save();
    EXPECT_EQ(store.saveCount(), 2);
    EXPECT_EQ(store.getInt("cash"), 1);
}

} // namespace
} // namespace engine
