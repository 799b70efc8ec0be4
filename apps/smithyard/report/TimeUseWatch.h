#pragma once
// TimeUseWatch: where a run's time goes, seen from outside the game: once a simulated second it reads what
// each clerk is doing (idle without a job, walking, waiting at a counter, or at a station while its item is
// made), how long each open counter's queue is, which stations are working, and when each customer joins a
// queue and leaves it served. It changes nothing in the shop and keeps nothing of it between looks but
// references that know when their object is gone.
#include "apps/smithyard/report/RunRecord.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace game {
class Anvil;
class CastingMachine;
class Counter;
class NPCAIClient;
class NPCAIclerk;
class WorkStation;
} // namespace game

namespace smithyard {

class TimeUseWatch {
public:
    static constexpr double kLookSeconds = 1.0;
    // Fills the row's where-the-time-goes columns too.
    void look(engine::Scene& scene, double time, TimelineRow& row);
    const TimeUse& result() const { return use_; }

    // The figures of a run a sweep compares: shares over all clerks' time, the queues over all counters,
    // the customers' wait, the stations' busy share. In this order, named by figureNames().
    static std::vector<double> figures(const TimeUse& use);
    static const std::vector<std::string>& figureNames();
    static double percentile(std::vector<double> values, double fraction); // nearest rank below, linear

private:
    template <class T> struct Seen {
        engine::Ref<T> ref;
        size_t index; // into the result's list
    };
    void lookAtClerks(engine::Scene& scene, TimelineRow& row);
    void lookAtCounters(engine::Scene& scene, double time, TimelineRow& row);
    void lookAtStations(engine::Scene& scene, TimelineRow& row);
    template <class T>
    size_t indexOf(std::vector<Seen<T>>& seen, T* thing, const std::function<size_t()>& add);

    TimeUse use_;
    std::vector<Seen<game::NPCAIclerk>> clerks_;
    std::vector<Seen<game::Counter>> counters_;
    std::vector<Seen<game::WorkStation>> stations_;
    struct Waiting {
        engine::Ref<game::NPCAIClient> customer;
        double since = 0;
    };
    std::map<const game::NPCAIClient*, Waiting> waiting_; // in a queue now
    int castingMachines_ = 0, anvils_ = 0;
    std::vector<game::NPCAIclerk*> clerkBuffer_;
    std::vector<game::Counter*> counterBuffer_;
    // Kept between looks, so a look allocates nothing.
    std::vector<game::CastingMachine*> machineBuffer_;
    std::vector<game::Anvil*> anvilBuffer_;
    std::vector<const game::NPCAIClient*> queuedBuffer_;
};

} // namespace smithyard
