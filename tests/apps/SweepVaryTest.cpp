// --vary: a range or a list of values makes one variant per value, named by the field and the value, and a
// range is written as a person would type it; a mistake in the shape is refused before any run.
#include "apps/smithyard/balance/SweepVary.h"

#include <gtest/gtest.h>

using namespace smithyard;

namespace {

TEST(SweepVaryTest, ARangeOrAListMakesAVariantPerValue) {
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"HUD/ShopPanel/Clerk1:Slot.price=50..100/25", {"price-50", "price-75", "price-100"}},
        {"Bank:BankManager.currency.initialCoin=0.1..0.3/0.1",
         {"initialCoin-0.1", "initialCoin-0.2", "initialCoin-0.3"}},
        {"HUD/ShopPanel/Clerk1:Slot.price=70,50,\"x y\"", {"price-70", "price-50", "price-_x_y_"}},
        {"HUD/ShopPanel/Clerk1:Slot.price=-10..10/10", {"price--10", "price-0", "price-10"}},
    };
    for (const auto& c : cases) {
        const auto variants = SweepVary::variants(c.text);
        std::vector<std::string> names;
        for (const Variant& v : variants)
            names.push_back(v.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
    const auto price = SweepVary::variants("HUD/ShopPanel/Clerk1:Slot.price=50..100/50");
    ASSERT_EQ(price.size(), 2u);
    EXPECT_EQ(price[1].overrides.at(0).text, "HUD/ShopPanel/Clerk1:Slot.price=100");
    EXPECT_EQ(price[1].overrides.at(0).value, 100);

    for (const char* wrong :
         {"HUD/ShopPanel/Clerk1:Slot.price=100..50/10", "HUD/ShopPanel/Clerk1:Slot.price=1..5/0",
          "HUD/ShopPanel/Clerk1:Slot.price=1..5", "HUD/ShopPanel/Clerk1:Slot.price=1,,2",
          "HUD/ShopPanel/Clerk1:Slot.price=1,1", "Slot.price=1..3/1",
          "HUD/ShopPanel/Clerk1:Slot.price=1..100000/1"})
        EXPECT_THROW(SweepVary::variants(wrong), OverrideError) << wrong;
}

} // namespace
