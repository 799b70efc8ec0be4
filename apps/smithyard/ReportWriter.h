#pragma once
// ReportWriter: the files of `--report DIR`: summary.json, timeline.csv and chart.svg (coins and income
// per minute over time, purchases marked).
#include "apps/smithyard/RunRecord.h"

#include <filesystem>
#include <stdexcept>

namespace smithyard {

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReportWriter {
public:
    explicit ReportWriter(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Creates the folder and proves it can be written, before the run starts.
    void prepare() const;
    void write(const RunRecord& record) const;

    static std::string summaryJson(const RunRecord& record);
    static std::string timelineCsv(const RunRecord& record);
    static std::string chartSvg(const RunRecord& record);

private:
    void writeFile(const std::string& name, const std::string& text) const;
    std::filesystem::path dir_;
};

} // namespace smithyard
