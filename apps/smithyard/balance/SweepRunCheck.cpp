/*
 * Judges a run's folder by its files alone. problem() asks its questions from coarse to fine (is
 * there a folder, a readable summary.json, a run that ended by itself, the plan's inputs, a
 * timeline.csv) and stops at the first that fails. The answer is a phrase about the run, starting
 * with "it" or "its"; nullopt is the good case.
 */
#include "apps/smithyard/balance/SweepRunCheck.h"

#include "apps/smithyard/report/ReportWriter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

std::optional<std::string> inputsProblem(const nlohmann::json& in, const SweepPlan& plan,
                                         const SweepPlan::Variant& variant, uint64_t seed) {
    if (!in.is_object()) return "its summary has no inputs";
    // A key that is absent counts as a mismatch. The contains test has to come first, because
    // operator[] on a const object needs the key to exist.
    const auto is = [&in](const char* key, const nlohmann::json& expected) {
        return in.contains(key) && in[key] == expected;
    };
    if (!is("seed", seed)) return "its summary is of another seed";
    if (!is("content_hash", plan.contentHash))
        return fmt::format("it was played on other content ({}, the sweep's is {})",
                           in.value("content_hash", std::string("none")), plan.contentHash);
    if (!is("persona", plan.persona)) return "it was played by another persona";
    // JSON numbers compare exactly, so minutes and frame rate go through ReportWriter::rounded
    // before they are compared.
    if (!is("minutes", ReportWriter::rounded(plan.minutes, 3))) return "it was played for other minutes";
    if (!is("frame_rate", ReportWriter::rounded(plan.frameRate, 3)))
        return "it was played at another frame rate";
    if (!is("overrides", variant.overrides)) return "it was played with other overrides";
    return std::nullopt;
}

} // namespace

fs::path SweepRunCheck::dirOf(const fs::path& sweep, const std::string& variant, uint64_t seed) {
    return sweep / "runs" / variant / ("seed-" + std::to_string(seed));
}

std::optional<std::string> SweepRunCheck::problem(const fs::path& dir, const SweepPlan& plan,
                                                  const SweepPlan::Variant& variant, uint64_t seed) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is refused too. With ec a
    // missing path gives a status instead of an exception.
    if (!fs::is_directory(fs::symlink_status(dir, ec))) return "it was not played (no folder)";
    std::ifstream in(dir / "summary.json", std::ios::binary);
    if (!in) return "it has not finished (no summary.json)";
    // With false, bad text gives a discarded value instead of throwing.
    const nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (summary.is_discarded() || !summary.is_object()) return "its summary.json is not JSON";
    try {
        // A summary without the key counts as interrupted. A value of the wrong type throws, and
        // the catch below turns that into a problem.
        if (summary.value("interrupted", true) != false) return "it was stopped before it finished";
        if (summary.contains("fault")) return "it ended on a fault of the game";
        if (auto wrong = inputsProblem(summary.value("inputs", nlohmann::json()), plan, variant, seed))
            return wrong;
    } catch (const nlohmann::json::exception&) {
        return "its summary.json is not a run's summary";
    }
    if (!fs::is_regular_file(fs::symlink_status(dir / "timeline.csv", ec))) return "it has no timeline.csv";
    return std::nullopt;
}

} // namespace smithyard
