#pragma once
// SweepPlan: what one sweep plays, as its sweep.json holds it: the shop (its path and the hash of its
// content), the minutes, the persona, the frame rate, the seeds, the variants with their overrides and,
// for a shard, which share it is. Read back from a folder it is untrusted input: every field is checked as
// the command line checks it, so a plan that reads names only runs inside the sweep's folder and a range of
// seeds that can be played.
#include "apps/smithyard/balance/SweepOptions.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace smithyard {

class SweepPlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SweepPlan {
    struct Variant {
        std::string name;
        std::vector<std::string> overrides; // the sweep's own, then the variant's
        bool operator==(const Variant&) const = default;
    };
    static constexpr uint64_t kMostRuns = 1'000'000;

    std::string scene;
    double minutes = 0;
    std::string persona;
    double frameRate = 0;
    uint64_t firstSeed = 0, lastSeed = 0;
    std::vector<Variant> variants;
    std::string contentHash;
    int shard = 1, shards = 1;

    static SweepPlan of(const SweepOptions& options, const std::string& contentHash);
    nlohmann::ordered_json json() const; // the shard only when there are several
    // Throws SweepPlanError naming the field and what is wrong with it.
    static SweepPlan read(const nlohmann::json& json);
    static SweepPlan load(const std::filesystem::path& file);

    // The first field in which the two differ, as "minutes: 60 in the folder, 10 asked" (`here` names this
    // plan, `there` the other); the scene's path is only where the content was found, so the content's hash
    // stands for it.
    std::optional<std::string> differenceFrom(const SweepPlan& other, bool withShard, const std::string& here,
                                              const std::string& there) const;
    // How many runs the whole sweep has (every seed of every variant), saturated at UINT64_MAX.
    uint64_t runs() const;
    // Run `index` (variant after variant, seed after seed) belongs to this plan's shard.
    bool holds(uint64_t index) const { return index % static_cast<uint64_t>(shards) == uint64_t(shard - 1); }

    // A name that can be a folder inside the sweep: letters, digits, - _ and . (not "." or "..").
    static bool nameIsSafe(const std::string& name);
    static bool personaIsKnown(const std::string& name);
};

} // namespace smithyard
