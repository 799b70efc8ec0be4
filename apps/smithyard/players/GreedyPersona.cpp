/*
 * Does at most one thing a frame: a queued purchase step, else a tap on a crate, else, when the
 * shopping interval has passed, a look at the offers. choose() picks one and buy() queues its
 * steps, so a purchase spreads over later frames and nothing else starts until the queue is empty.
 */
#include "apps/smithyard/players/GreedyPersona.h"

#include "engine/assembly/Scene.h"

#include <algorithm>

namespace smithyard {

namespace {
constexpr double kShoppingInterval = 3.0;
constexpr double kRetryAfterFailure = 30.0;
} // namespace

bool GreedyPersona::runSteps(engine::Scene& scene) {
    if (steps_.empty()) return false;
    // A step stays at the front, called again on each frame, until it returns true.
    if (steps_.front()(scene)) steps_.pop_front();
    return true;
}

void GreedyPersona::act(engine::Scene& scene) {
    noticeOpenedCrate(scene);
    if (runSteps(scene)) return;
    if (tapACrate(scene)) return;
    if (scene.time() < nextShopping_) return;
    // Set before the offers are read, so finding nothing to buy also waits out the interval.
    nextShopping_ = scene.time() + kShoppingInterval;
    auto offers = ShopOffers::affordable(scene);
    std::erase_if(offers, [&](const ShopOffers::Offer& o) {
        auto it = failedUntil_.find(o.what);
        return it != failedUntil_.end() && it->second > scene.time();
    });
    if (offers.empty()) return;
    if (ShopOffers::Offer* chosen = choose(scene, offers)) buy(*chosen);
}

ShopOffers::Offer* GreedyPersona::choose(engine::Scene&, std::vector<ShopOffers::Offer>& offers) {
    return &*std::min_element(offers.begin(), offers.end(),
                              [](const auto& a, const auto& b) { return a.price < b.price; });
}

void GreedyPersona::buy(ShopOffers::Offer& offer) {
    for (auto& s : offer.steps)
        steps_.push_back(std::move(s));
    steps_.push_back(ShopOffers::wait(0.2));
    // Only a purchase that went through is recorded.
    steps_.push_back([this, price = offer.price, what = offer.what, bought = offer.bought](engine::Scene& s) {
        // An offer without a `bought` check counts as failed, and its name is left out of the
        // offers for 30 simulated seconds.
        if (bought && bought())
            purchases_.push_back({s.time(), what, price});
        else
            failedUntil_[what] = s.time() + kRetryAfterFailure;
        return true;
    });
}

} // namespace smithyard
