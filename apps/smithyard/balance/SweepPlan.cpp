/*
 * Turns what a sweep was asked to play into a plan that can be stored, read back and compared. The
 * plan is built from the options by of and written by json; load and read take it in again,
 * checking each field before it is used and throwing SweepPlanError at the first that is wrong. A
 * folder's plan and a new one then meet in differenceFrom, which tells in words where they part.
 * The keys that json writes and read asks for have to stay the same.
 */
#include "apps/smithyard/balance/SweepPlan.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <fstream>

namespace smithyard {

namespace {

// Asks before it indexes, because operator[] on a const JSON object must not be given a key that
// is not there. The result refers into j and lives no longer than it does.
const nlohmann::json& field(const nlohmann::json& j, const char* name) {
    if (!j.contains(name)) throw SweepPlanError(fmt::format("\"{}\" is missing", name));
    return j[name];
}

double numberIn(const nlohmann::json& j, const char* name, double low, double high, bool lowIncluded) {
    const nlohmann::json& v = field(j, name);
    // The upper end is always allowed, the lower one only with lowIncluded: a frame rate of 1
    // passes, while minutes of 0 are refused.
    if (!v.is_number() || !(lowIncluded ? v.get<double>() >= low : v.get<double>() > low) ||
        !(v.get<double>() <= high))
        throw SweepPlanError(fmt::format("\"{}\" must be a number {} {} and at most {}, not {}", name,
                                         lowIncluded ? "from" : "above", low, high, v.dump()));
    return v.get<double>();
}

uint64_t seedOf(const nlohmann::json& j, const char* name) {
    const nlohmann::json& v = field(j, name);
    // The parser keeps a whole number without a sign as unsigned, so -1, 1.5 and anything above
    // 2^64 - 1 fail this test instead of being converted to some other seed.
    if (!v.is_number_unsigned())
        throw SweepPlanError(
            fmt::format("\"{}\" must be a whole number from 0 to 2^64 - 1, not {}", name, v.dump()));
    return v.get<uint64_t>();
}

std::string textOf(const nlohmann::json& j, const char* name) {
    const nlohmann::json& v = field(j, name);
    if (!v.is_string()) throw SweepPlanError(fmt::format("\"{}\" must be a text, not {}", name, v.dump()));
    return v.get<std::string>();
}

SweepPlan::Variant variantOf(const nlohmann::json& v, size_t index) {
    // Counted from one in messages: the first entry of the list is "variant 1".
    const std::string where = fmt::format("variant {}", index + 1);
    if (!v.is_object()) throw SweepPlanError(where + " must be an object");
    SweepPlan::Variant out;
    // The name becomes part of the path of each run, so it is checked before anything is built
    // from it.
    if (!v.contains("name") || !v["name"].is_string() || !SweepPlan::nameIsSafe(v["name"].get<std::string>()))
        throw SweepPlanError(where + ": \"name\" must be a text of letters, digits, - _ or ., not " +
                             (v.contains("name") ? v["name"].dump() : std::string("missing")));
    out.name = v["name"].get<std::string>();
    if (!v.contains("overrides") || !v["overrides"].is_array())
        throw SweepPlanError(where + " (" + out.name + "): \"overrides\" must be a list of texts");
    for (const auto& o : v["overrides"]) {
        if (!o.is_string())
            throw SweepPlanError(where + " (" + out.name + "): an override must be a text, not " + o.dump());
        try {
            // Called for its error alone. The plan keeps the text, which is what gets written,
            // compared and shown.
            Override::parse(o.get<std::string>());
        } catch (const OverrideError& e) {
            throw SweepPlanError(where + " (" + out.name + "): " + e.what());
        }
        out.overrides.push_back(o.get<std::string>());
    }
    return out;
}

void readShard(const nlohmann::json& j, SweepPlan& plan) {
    // Without the field the plan keeps its default share, 1/1, which is also the one case in which
    // json does not write it.
    if (!j.contains("shard")) return;
    const std::string text = textOf(j, "shard");
    int k = 0, n = 0;
    char rest = 0;
    // The extra %c catches what follows the numbers: "2/3" fills two fields and passes, "2/3x"
    // fills three and is refused. Writing K/N out again and comparing also refuses other spellings
    // such as "02/3" or " 2/3".
    if (std::sscanf(text.c_str(), "%d/%d%c", &k, &n, &rest) != 2 || n < 2 || k < 1 || k > n ||
        text != fmt::format("{}/{}", k, n))
        throw SweepPlanError("\"shard\" must be K/N with 1 <= K <= N, not \"" + text + "\"");
    plan.shard = k;
    plan.shards = n;
}

// The shortest text that reads back as the same number, so two values that differ never look alike
// in a message.
std::string shown(double v) {
    return fmt::format("{}", v);
}

} // namespace

bool SweepPlan::nameIsSafe(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast is needed because isalnum is undefined for a negative char, which bytes above 127
    // can be.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

bool SweepPlan::personaIsKnown(const std::string& name) {
    // A kind added to PersonaKind has to be added to this list too, or read refuses the plans that
    // of makes with it.
    for (PersonaKind kind : {PersonaKind::None, PersonaKind::Tapper, PersonaKind::Greedy,
                             PersonaKind::Payback, PersonaKind::Random})
        if (personaName(kind) == name) return true;
    return false;
}

SweepPlan SweepPlan::of(const SweepOptions& o, const std::string& contentHash) {
    SweepPlan plan;
    plan.scene = o.scene.string();
    plan.minutes = o.minutes;
    plan.persona = personaName(o.persona);
    plan.frameRate = o.frameRate;
    plan.firstSeed = o.firstSeed;
    plan.lastSeed = o.lastSeed;
    // Inside SweepPlan the bare name Variant means the plan's own struct, so the one from the
    // options is spelled out. No variants given means a single one, "base", with no overrides of
    // its own.
    const std::vector<smithyard::Variant> variants =
        o.variants.empty() ? std::vector<smithyard::Variant>{{"base", {}}} : o.variants;
    for (const smithyard::Variant& v : variants) {
        Variant out{v.name, {}};
        // The sweep's overrides come first, then the variant's. The order is part of the plan,
        // since differenceFrom compares the lists place by place.
        for (const Override& s : o.overrides)
            out.overrides.push_back(s.text);
        for (const Override& s : v.overrides)
            out.overrides.push_back(s.text);
        plan.variants.push_back(out);
    }
    plan.contentHash = contentHash;
    plan.shard = o.shard;
    plan.shards = o.shards;
    return plan;
}

nlohmann::ordered_json SweepPlan::json() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Variant& v : variants)
        list.push_back({{"name", v.name}, {"overrides", v.overrides}});
    nlohmann::ordered_json j = {{"scene", scene},          {"minutes", minutes},
                                {"persona", persona},      {"frame_rate", frameRate},
                                {"first_seed", firstSeed}, {"last_seed", lastSeed},
                                {"variants", list},        {"content_hash", contentHash}};
    if (shards > 1) j["shard"] = fmt::format("{}/{}", shard, shards);
    return j;
}

SweepPlan SweepPlan::read(const nlohmann::json& j) {
    if (!j.is_object()) throw SweepPlanError("it is not a JSON object");
    SweepPlan plan;
    plan.scene = textOf(j, "scene");
    plan.minutes = numberIn(j, "minutes", 0, 1e6, false);
    plan.persona = textOf(j, "persona");
    if (!personaIsKnown(plan.persona))
        throw SweepPlanError("\"persona\" must be none, tapper, greedy, payback or random, not \"" +
                             plan.persona + "\"");
    plan.frameRate = numberIn(j, "frame_rate", 1, 1000, true);
    plan.firstSeed = seedOf(j, "first_seed");
    plan.lastSeed = seedOf(j, "last_seed");
    // Has to come before runs() below, where lastSeed - firstSeed would wrap round.
    if (plan.firstSeed > plan.lastSeed) throw SweepPlanError("\"first_seed\" is above \"last_seed\"");
    const nlohmann::json& variants = field(j, "variants");
    if (!variants.is_array() || variants.empty())
        throw SweepPlanError("\"variants\" must be a list, not empty");
    for (size_t i = 0; i < variants.size(); ++i) {
        Variant v = variantOf(variants[i], i);
        // Runs are found by variant name and seed, so two variants of one name would share their
        // folders.
        for (const Variant& before : plan.variants)
            if (before.name == v.name) throw SweepPlanError("variant \"" + v.name + "\" is named twice");
        plan.variants.push_back(std::move(v));
    }
    // runs() saturates instead of wrapping, so a huge range of seeds cannot come out as a small
    // number and slip under the limit.
    if (plan.runs() > kMostRuns) throw SweepPlanError(fmt::format("it plans more than {} runs", kMostRuns));
    plan.contentHash = textOf(j, "content_hash");
    readShard(j, plan);
    return plan;
}

SweepPlan SweepPlan::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SweepPlanError("there is no sweep.json");
    // Parsed without exceptions: broken text gives a discarded value, which is tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw SweepPlanError("sweep.json is not JSON");
    try {
        return read(j);
    } catch (const SweepPlanError& e) {
        // Thrown again with the file's name in front, as read knows only the JSON.
        throw SweepPlanError(std::string("sweep.json: ") + e.what());
    }
}

uint64_t SweepPlan::runs() const {
    // Both ends count, so seeds 1..20 are 20, and 60 runs with three variants. The full range
    // 0..2^64 - 1 would wrap to 0 when one is added, so it is held at UINT64_MAX.
    const uint64_t seeds = lastSeed - firstSeed == UINT64_MAX ? UINT64_MAX : lastSeed - firstSeed + 1;
    if (variants.empty()) return 0;
    // Dividing first shows whether the product would overflow. The empty list has to be ruled out
    // before it, as it would divide by zero.
    return seeds > UINT64_MAX / variants.size() ? UINT64_MAX : seeds * variants.size();
}

std::optional<std::string> SweepPlan::differenceFrom(const SweepPlan& other, bool withShard,
                                                     const std::string& here,
                                                     const std::string& there) const {
    const auto differ = [&](const char* what, const std::string& mine, const std::string& theirs) {
        return fmt::format("{}: {} {}, {} {}", what, mine, here, theirs, there);
    };
    // The checks go from what concerns the whole sweep down to single variants, and the first
    // difference found is the only one told.
    if (contentHash != other.contentHash) return differ("the shop's content", contentHash, other.contentHash);
    if (minutes != other.minutes) return differ("minutes", shown(minutes), shown(other.minutes));
    if (persona != other.persona) return differ("persona", persona, other.persona);
    if (frameRate != other.frameRate) return differ("frame rate", shown(frameRate), shown(other.frameRate));
    if (firstSeed != other.firstSeed || lastSeed != other.lastSeed)
        return differ("seeds", fmt::format("{}..{}", firstSeed, lastSeed),
                      fmt::format("{}..{}", other.firstSeed, other.lastSeed));
    const auto names = [](const SweepPlan& p) {
        std::string out;
        for (const Variant& v : p.variants)
            out += (out.empty() ? "" : ", ") + v.name;
        return out;
    };
    // Past this line both plans list the same names in the same order, which lets the loop below
    // pair the variants by index. Joining tells lists apart because a name that passed nameIsSafe
    // holds no comma.
    if (names(*this) != names(other)) return differ("variants", names(*this), names(other));
    for (size_t i = 0; i < variants.size(); ++i)
        if (variants[i].overrides != other.variants[i].overrides) {
            const auto sets = [](const Variant& v) {
                std::string out;
                for (const std::string& s : v.overrides)
                    out += (out.empty() ? "" : " ") + ("--set " + s);
                return out.empty() ? std::string("no override") : out;
            };
            return differ(("the overrides of variant " + variants[i].name).c_str(), sets(variants[i]),
                          sets(other.variants[i]));
        }
    // Resuming a folder asks for the same share; the merge passes false, because its shards are
    // meant to differ here.
    if (withShard && (shard != other.shard || shards != other.shards))
        return differ("shard", fmt::format("{}/{}", shard, shards),
                      fmt::format("{}/{}", other.shard, other.shards));
    return std::nullopt;
}

} // namespace smithyard
