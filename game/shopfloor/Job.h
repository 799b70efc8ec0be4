#pragma once
// Job: one work order a counter posts when its head customer is ready to be served. It is a plain record,
// not a component, and it is shared by `std::shared_ptr<Job>`: the counter manager's list holds it until a
// clerk takes it, then the clerk's `currentJob` holds it while it is served. Nobody copies a job.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace game {

class Counter;
class NPCAIClient;

class Job {
public:
    std::string jobName;                      // a label for the log: "misc-" + the local time of posting
    engine::Ref<NPCAIClient> client;          // who posted it; the clerks do not read it
    engine::Vec3 HandlePosition{0.0f};        // kept for the content editors, never read
    engine::Ref<engine::SceneObject> JobItem; // raw metal or a broken sword; none for a potion customer
    engine::Ref<Counter> counter;             // where the customer waits
};

} // namespace game
