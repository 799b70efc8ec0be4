/*
 * Samples the shop and adds it up: each look credits kLookSeconds to whatever a clerk, counter or
 * station is doing at that moment, so the totals are counts of looks, not exact durations. One
 * look makes three passes, over clerks, counters and stations, each filling its columns of the row
 * and adding to use_. indexOf ties a scene object to its entry in use_ from one look to the next.
 * Afterwards figures condenses a finished TimeUse into shares, queue lengths and wait percentiles.
 */
#include "apps/smithyard/report/TimeUseWatch.h"

#include "engine/assembly/Scene.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/NPCAIClient.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "game/workshop/NPCAIclerk.h"

#include <algorithm>
#include <cmath>

namespace smithyard {

namespace {

// The phases exclude each other, so a clerk's four times add up to its seconds.
enum class Doing { Idle, Walking, AtCounter, AtStation };

// A clerk's phase, from its own fields: a job or none, moving or not, an item at a station or not.
Doing doingOf(const game::NPCAIclerk& clerk) {
    // The order of the tests decides overlaps: a clerk that moves without a job is idle, and one
    // that moves with an item on order is walking, not at a station.
    if (!clerk.currentJob) return Doing::Idle;
    if (clerk.agent && engine::lengthSquared(clerk.agent->velocity()) > 0.0f) return Doing::Walking;
    if (clerk.CalledToMakeSword && !clerk.SwordInHand.exists()) return Doing::AtStation;
    return Doing::AtCounter; // beside the customer, holding its item for a free station, or handing a sword
}

} // namespace

// Entries are never removed, so an object that has left the scene keeps its figures, and a stored
// index stays valid because the result lists only grow. add runs only for a thing not seen before;
// it must append the result entry and return its index.
template <class T>
size_t TimeUseWatch::indexOf(std::vector<Seen<T>>& seen, T* thing, const std::function<size_t()>& add) {
    for (const Seen<T>& s : seen)
        if (s.ref.get() == thing) return s.index;
    seen.push_back({engine::Ref<T>(thing), add()});
    return seen.back().index;
}

void TimeUseWatch::look(engine::Scene& scene, double time, TimelineRow& row) {
    lookAtClerks(scene, row);
    lookAtCounters(scene, time, row);
    lookAtStations(scene, row);
}

void TimeUseWatch::lookAtClerks(engine::Scene& scene, TimelineRow& row) {
    // The row holds this moment only, so its counts restart at each look, while use_ keeps adding.
    row.clerksIdle = row.clerksWalking = row.clerksAtCounter = row.clerksAtStation = 0;
    scene.findAll(clerkBuffer_);
    for (game::NPCAIclerk* clerk : clerkBuffer_) {
        const size_t i = indexOf<game::NPCAIclerk>(clerks_, clerk, [this] {
            use_.clerks.push_back({"clerk " + std::to_string(use_.clerks.size() + 1)});
            return use_.clerks.size() - 1;
        });
        // Taken only after indexOf, whose push_back may move the list and leave an earlier
        // reference dangling.
        TimeUse::Clerk& c = use_.clerks[i];
        c.seconds += kLookSeconds;
        switch (doingOf(*clerk)) {
        case Doing::Idle:
            c.idle += kLookSeconds;
            ++row.clerksIdle;
            break;
        case Doing::Walking:
            c.walking += kLookSeconds;
            ++row.clerksWalking;
            break;
        case Doing::AtCounter:
            c.atCounter += kLookSeconds;
            ++row.clerksAtCounter;
            break;
        case Doing::AtStation:
            c.atStation += kLookSeconds;
            ++row.clerksAtStation;
            break;
        }
    }
}

// A customer waits from the first look that finds it in a queue to the first that does not.
void TimeUseWatch::lookAtCounters(engine::Scene& scene, double time, TimelineRow& row) {
    row.customersQueued = 0;
    std::vector<const game::NPCAIClient*>& queued = queuedBuffer_;
    queued.clear();
    scene.findAll(counterBuffer_);
    for (game::Counter* counter : counterBuffer_) {
        // An inactive counter gains no seconds, so closed time does not lower its mean queue. Its
        // customers are not collected either, which ends their wait.
        if (!counter->isActive) continue;
        const size_t i = indexOf<game::Counter>(counters_, counter, [this, counter] {
            // Named by the counter's own id, not by the order of first sight as clerks and
            // stations are.
            use_.counters.push_back({"counter " + std::to_string(counter->counterid + 1)});
            return use_.counters.size() - 1;
        });
        int length = 0;
        for (const auto& customer : counter->_queue) {
            if (!customer.exists()) continue;
            ++length;
            queued.push_back(customer.get());
        }
        TimeUse::Counter& c = use_.counters[i];
        c.seconds += kLookSeconds;
        // Customer-seconds: three in the queue add 3 for one look. Divided by the counter's
        // seconds, this gives the mean length.
        c.queueSeconds += length * kLookSeconds;
        c.longestQueue = std::max(c.longestQueue, length);
        row.customersQueued += length;
    }
    // Sorted for the binary search below.
    std::sort(queued.begin(), queued.end());
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // The address alone is not enough: a new customer may be allocated where a departed one
        // was, and would inherit its wait. The reference tells the two apart.
        if (it->second.customer.exists() && std::binary_search(queued.begin(), queued.end(), it->first)) {
            ++it;
            continue;
        }
        // A customer first seen at 100 and missing at 130 gives a wait of 30. Customers still
        // queued when the run ends have no entry in waits.
        use_.waits.push_back(time - it->second.since);
        it = waiting_.erase(it);
    }
    // Runs after the ended waits are erased, so a newcomer at a reused address gets its own start.
    // Someone already waiting keeps the old start, even after changing to another active counter.
    for (const game::NPCAIClient* customer : queued)
        if (!waiting_.count(customer))
            waiting_[customer] = {engine::Ref<game::NPCAIClient>(const_cast<game::NPCAIClient*>(customer)),
                                  time};
}

void TimeUseWatch::lookAtStations(engine::Scene& scene, TimelineRow& row) {
    row.stationsBusy = 0;
    // Both kinds share one list of stations but are numbered apart, so there can be a "casting
    // machine 1" and an "anvil 1". The number rises only inside the add callback, once per
    // station.
    const auto count = [&](game::WorkStation* station, const char* kind, int& numbered) {
        const size_t i = indexOf<game::WorkStation>(stations_, station, [&] {
            use_.stations.push_back({std::string(kind) + " " + std::to_string(++numbered)});
            return use_.stations.size() - 1;
        });
        TimeUse::Station& s = use_.stations[i];
        s.seconds += kLookSeconds;
        if (station->startTimer) {
            s.busy += kLookSeconds;
            ++row.stationsBusy;
        }
    };
    scene.findAll(machineBuffer_);
    for (game::CastingMachine* m : machineBuffer_)
        count(m, "casting machine", castingMachines_);
    scene.findAll(anvilBuffer_);
    for (game::Anvil* a : anvilBuffer_)
        count(a, "anvil", anvils_);
}

// Takes a copy because it sorts. fraction must lie in 0 to 1. For 10, 20, 40, 80 at 0.5 the rank
// is 0.5 * 3 = 1.5, halfway between 20 and 40: 30. At 1 the rank is the last index, and the min
// keeps the upper neighbour inside the list.
double TimeUseWatch::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
}

// The order must match the list returned by figures, since values and names are paired by position
// alone.
const std::vector<std::string>& TimeUseWatch::figureNames() {
    static const std::vector<std::string> names = {
        "clerks_idle_share",       "clerks_walking_share", "clerks_at_counter_share",
        "clerks_at_station_share", "queue_mean",           "queue_longest",
        "customer_wait_median",    "customer_wait_p90",    "stations_busy_share"};
    return names;
}

// Sums over all clerks, counters or stations before dividing, so one present for longer weighs
// more than one added late.
std::vector<double> TimeUseWatch::figures(const TimeUse& use) {
    double clerkSeconds = 0, idle = 0, walking = 0, atCounter = 0, atStation = 0;
    for (const TimeUse::Clerk& c : use.clerks) {
        clerkSeconds += c.seconds;
        idle += c.idle;
        walking += c.walking;
        atCounter += c.atCounter;
        atStation += c.atStation;
    }
    double counterSeconds = 0, queueSeconds = 0;
    int longest = 0;
    for (const TimeUse::Counter& c : use.counters) {
        counterSeconds += c.seconds;
        queueSeconds += c.queueSeconds;
        longest = std::max(longest, c.longestQueue);
    }
    double stationSeconds = 0, busy = 0;
    for (const TimeUse::Station& s : use.stations) {
        stationSeconds += s.seconds;
        busy += s.busy;
    }
    // A run without any clerks, counters or stations gives 0 rather than a division by zero. For
    // the queue the result is a mean length and may exceed 1.
    const auto share = [](double part, double whole) { return whole > 0 ? part / whole : 0.0; };
    return {
        share(idle, clerkSeconds),      share(walking, clerkSeconds),        share(atCounter, clerkSeconds),
        share(atStation, clerkSeconds), share(queueSeconds, counterSeconds), static_cast<double>(longest),
        percentile(use.waits, 0.5),     percentile(use.waits, 0.9),          share(busy, stationSeconds)};
}

} // namespace smithyard
