// Income per minute: what the balance rose by in the last minute of game time; spending is not income.
#include "front/overlay/IncomeMeter.h"

#include <gtest/gtest.h>

namespace {

TEST(IncomeMeter, CountsRisesOfTheLastMinuteOnly) {
    std::optional<double> balance;
    front::IncomeMeter meter([&] { return balance; });
    struct Step {
        double time;
        std::optional<double> balance;
        double perMinute;
    };
    const Step steps[] = {
        {0, std::nullopt, 0},                 // not loaded yet
        {1, 60, 0},                           // loaded: a starting balance is not income
        {10, 78, 18},                         // a customer pays
        {20, 28, 18},                         // a purchase
        {30, 40, 30},         {70.5, 40, 12}, // the payment at 10 s is over a minute old
        {95, 40, 0},
    };
    for (const Step& s : steps) {
        balance = s.balance;
        meter.observe(s.time);
        EXPECT_EQ(meter.balance(), s.balance) << s.time;
        EXPECT_DOUBLE_EQ(meter.perMinute(), s.perMinute) << s.time;
    }
}

} // namespace
