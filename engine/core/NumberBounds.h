#pragma once
// NumberBounds: what a number read from content may be, by what the game does with it. A price below 0
// would pay the player for buying; a work time of 0 would never let a station finish; a pool of a
// billion customers would never be built. A field table bounds a field with it, and the number, or each
// number of a list, is checked as it is read, naming the JSON place.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

class LoadContext;

class NumberBounds {
public:
    static NumberBounds notNegative(); // prices, costs, distances
    static NumberBounds positive();    // speeds and times the game divides or waits by
    static NumberBounds count();       // how many of something the game makes: 0 to 10,000

    void check(const nlohmann::json& j, LoadContext& ctx) const;

    // The largest float: a number past it would become an infinity when read.
    static void checkFiniteFloat(const nlohmann::json& j, LoadContext& ctx);

private:
    NumberBounds(double least, bool leastIncluded, double most, std::string words)
        : least_(least), leastIncluded_(leastIncluded), most_(most), words_(std::move(words)) {}

    double least_;
    bool leastIncluded_;
    double most_;
    std::string words_;
};

} // namespace engine
