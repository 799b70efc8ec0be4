#pragma once
// ReportWriter: the files of `--report DIR`: summary.json (inputs, figures, milestones, a stall),
// events.jsonl (one line per purchase, crate opened, counter opened and customer paid), timeline.csv (one
// row per simulated second) and chart.svg (coins and income per minute over time, purchases marked).
#include "apps/smithyard/report/RunRecord.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace smithyard {

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReportWriter {
public:
    // A brief report keeps the timeline's rows at whole minutes only and draws no chart.
    explicit ReportWriter(std::filesystem::path dir, bool brief = false)
        : dir_(std::move(dir)), brief_(brief) {}
    // Creates the folder and proves it can be written, before the run starts.
    void prepare() const;
    void write(const RunRecord& record) const;

    static std::string summaryJson(const RunRecord& record);
    static std::string eventsJsonl(const RunRecord& record);
    static std::string timelineCsv(const RunRecord& record);
    // The long files go to their file line by line: an eight-hour run never holds them whole in memory.
    static void writeEventsJsonl(std::ostream& out, const RunRecord& record);
    static void writeTimelineCsv(std::ostream& out, const RunRecord& record, bool minutesOnly = false);
    static std::string chartSvg(const RunRecord& record);

    // A figure as a reader wants it: 7.66, not 7.659999847412109.
    static double rounded(double value, int decimals);
    static nlohmann::ordered_json milestonesJson(const std::vector<Milestone>& milestones);
    static nlohmann::ordered_json timeUseJson(const TimeUse& use);

    // Writes beside, then renames: a file is never left half-written.
    static void writeFile(const std::filesystem::path& file, const std::string& text);
    static void writeFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& fill);

private:
    std::filesystem::path dir_;
    bool brief_ = false;
};

} // namespace smithyard
