#pragma once
// SweepReport: what a sweep found, read back from its runs' report folders: sweep.csv (one row per run: the
// summary's figures and milestones), percentiles.csv (p10, median and p90 of each milestone and of coins
// and income at each whole simulated minute, per variant), bands.svg (coins and income over time, the
// median line in the p10-p90 band, a colour per variant) and the comparison table. It is built from the
// files alone, so shards merged later give the very same bytes as one sweep.
#include "apps/smithyard/balance/ComparisonTable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace smithyard {

struct SweepRun {
    std::string variant;
    uint64_t seed = 0;
    std::filesystem::path dir; // its report folder
};

class SweepReport {
public:
    explicit SweepReport(std::vector<std::string> variants) : variants_(std::move(variants)) {}
    // Reads the run's summary.json and timeline.csv; ReportError when they are missing or unreadable.
    void add(const SweepRun& run);
    void write(const std::filesystem::path& out) const;

    std::string sweepCsv() const;
    std::string percentilesCsv() const;
    // p10, median and p90 of where the time goes (TimeUseWatch's figures), per variant.
    std::string timeUseCsv() const;
    std::string bandsSvg() const;
    std::string comparison() const;
    // For each variant with stalled runs: how many, and what the first of them saw. Empty when none stalled.
    std::string stallNotes() const;

private:
    struct Result {
        std::string variant;
        uint64_t seed = 0;
        std::vector<std::pair<std::string, double>> figures;
        std::map<std::string, double> milestones;
        std::optional<double> stalledAt;
        std::string stallSituation;
        std::vector<double> coinsByMinute, incomeByMinute; // [m] at the end of minute m (m = 1, 2, ...)
        std::vector<double> timeUse;                       // TimeUseWatch::figureNames(), empty if not kept
    };
    std::vector<std::string> milestoneNames() const; // every milestone any run reached, earliest first
    std::vector<const Result*> resultsOf(const std::string& variant) const;
    Spread milestone(const std::string& variant, const std::string& name) const;
    Spread byMinute(const std::string& variant, bool coins, size_t minute) const;
    size_t minutes() const;
    size_t stalled(const std::string& variant) const;

    std::vector<std::string> variants_;
    std::vector<Result> results_; // sorted by variant order, then seed
};

} // namespace smithyard
