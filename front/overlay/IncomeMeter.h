#pragma once
// IncomeMeter: the balance as the app reads it, and what it rose by over the last minute of game time:
// the income a designer balancing the shop watches.
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace front {

class IncomeMeter {
public:
    using Balance = std::function<std::optional<double>()>; // nothing while the game has not loaded it

    explicit IncomeMeter(Balance balance) : balance_(std::move(balance)) {}

    void observe(double gameSeconds); // once a displayed frame
    std::optional<double> balance() const { return last_; }
    double perMinute() const { return sum_; }

private:
    Balance balance_;
    std::optional<double> last_;
    std::deque<std::pair<double, double>> rises_; // (game time, amount) within the last minute
    double sum_ = 0;
};

} // namespace front
