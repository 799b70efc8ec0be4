#include "apps/smithyard/balance/SweepReport.h"

#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/report/SvgPlot.h"
#include "apps/smithyard/shop/ReadableName.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace smithyard {

namespace {

const char* const kFigures[] = {"coins",  "coins_earned", "coins_spent",     "customers_served",
                                "clerks", "cash_takers",  "coin_multiplier", "counters_open"};
const char* const kColours[] = {"#c77c0e", "#2a6fb0", "#3c9a3c", "#b03a8c", "#6b4fb0", "#8c6d1f"};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReportError("\"" + file.string() + "\" cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A figure written the same way wherever it comes from: 12, 7.66, empty for never.
std::string number(double v) {
    if (std::isinf(v) || std::isnan(v)) return "";
    return fmt::format("{}", ReportWriter::rounded(v, 2));
}

} // namespace

void SweepReport::add(const SweepRun& run) {
    Result r;
    r.variant = run.variant;
    r.seed = run.seed;
    nlohmann::json summary;
    try {
        summary = nlohmann::json::parse(readFile(run.dir / "summary.json"));
        for (const char* f : kFigures)
            r.figures.emplace_back(f, summary.at(f).get<double>());
        for (const auto& [name, time] : summary.at("milestones").items())
            r.milestones[name] = time.get<double>();
        if (summary.at("stall").is_object()) r.stalledAt = summary["stall"].at("time").get<double>();
    } catch (const nlohmann::json::exception& e) {
        throw ReportError("\"" + (run.dir / "summary.json").string() +
                          "\" is not a run's summary: " + e.what());
    }
    std::istringstream timeline(readFile(run.dir / "timeline.csv"));
    std::string line;
    std::getline(timeline, line); // the header: time,coins,income_per_minute,...
    while (std::getline(timeline, line)) {
        double time = 0, coins = 0, income = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &time, &coins, &income) != 3) continue;
        if (std::fmod(time, 60.0) != 0) continue;
        r.coinsByMinute.push_back(coins);
        r.incomeByMinute.push_back(income);
    }
    const auto order = [this](const Result& x) {
        return std::find(variants_.begin(), variants_.end(), x.variant) - variants_.begin();
    };
    const auto at =
        std::upper_bound(results_.begin(), results_.end(), r, [&](const Result& a, const Result& b) {
            return std::make_pair(order(a), a.seed) < std::make_pair(order(b), b.seed);
        });
    results_.insert(at, std::move(r));
}

std::vector<const SweepReport::Result*> SweepReport::resultsOf(const std::string& variant) const {
    std::vector<const Result*> out;
    for (const Result& r : results_)
        if (r.variant == variant) out.push_back(&r);
    return out;
}

std::vector<std::string> SweepReport::milestoneNames() const {
    std::map<std::string, std::vector<double>> times;
    for (const Result& r : results_)
        for (const auto& [name, t] : r.milestones)
            times[name];
    std::vector<std::pair<double, std::string>> ordered;
    for (auto& [name, list] : times) {
        for (const Result& r : results_) {
            auto it = r.milestones.find(name);
            list.push_back(it == r.milestones.end() ? Percentiles::kNever : it->second);
        }
        ordered.emplace_back(Percentiles::at(list, 0.5), name);
    }
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> out;
    for (const auto& [median, name] : ordered)
        out.push_back(name);
    return out;
}

Spread SweepReport::milestone(const std::string& variant, const std::string& name) const {
    std::vector<double> times;
    for (const Result* r : resultsOf(variant)) {
        auto it = r->milestones.find(name);
        times.push_back(it == r->milestones.end() ? Percentiles::kNever : it->second);
    }
    return Percentiles::of(times);
}

Spread SweepReport::byMinute(const std::string& variant, bool coins, size_t minute) const {
    std::vector<double> values;
    for (const Result* r : resultsOf(variant)) {
        const auto& series = coins ? r->coinsByMinute : r->incomeByMinute;
        if (minute >= 1 && minute <= series.size()) values.push_back(series[minute - 1]);
    }
    return Percentiles::of(values);
}

size_t SweepReport::minutes() const {
    size_t most = 0;
    for (const Result& r : results_)
        most = std::max(most, r.coinsByMinute.size());
    return most;
}

std::string SweepReport::sweepCsv() const {
    const auto names = milestoneNames();
    std::string out = "variant,seed";
    for (const char* f : kFigures)
        out += std::string(",") + f;
    out += ",stalled_at";
    for (const std::string& n : names)
        out += "," + n;
    out += "\n";
    for (const Result& r : results_) {
        out += fmt::format("{},{}", r.variant, r.seed);
        for (const auto& [name, v] : r.figures)
            out += "," + number(v);
        out += "," + (r.stalledAt ? number(*r.stalledAt) : "");
        for (const std::string& n : names) {
            auto it = r.milestones.find(n);
            out += "," + (it == r.milestones.end() ? "" : number(it->second));
        }
        out += "\n";
    }
    return out;
}

std::string SweepReport::percentilesCsv() const {
    std::string out = "variant,measure,p10,median,p90,reached,runs\n";
    const auto line = [&](const std::string& variant, const std::string& measure, const Spread& s) {
        out += fmt::format("{},{},{},{},{},{},{}\n", variant, measure, number(s.p10), number(s.median),
                           number(s.p90), s.reached, s.runs);
    };
    const auto names = milestoneNames();
    for (const std::string& v : variants_) {
        for (const std::string& n : names)
            line(v, "milestone " + n, milestone(v, n));
        for (size_t m = 1; m <= minutes(); ++m) {
            line(v, fmt::format("coins at minute {}", m), byMinute(v, true, m));
            line(v, fmt::format("income at minute {}", m), byMinute(v, false, m));
        }
    }
    return out;
}

std::string SweepReport::bandsSvg() const {
    const size_t last = minutes();
    std::string inner;
    for (int panel = 0; panel < 2; ++panel) {
        const bool coins = panel == 0;
        double top = 1;
        for (const std::string& v : variants_)
            for (size_t m = 1; m <= last; ++m)
                top = std::max(top, byMinute(v, coins, m).p90);
        SvgPlot plot(coins ? "Coins over the seeds: median, p10-p90 band"
                           : "Income per minute over the seeds",
                     std::max<double>(60.0, static_cast<double>(last) * 60.0), top,
                     coins ? "coins" : "income per minute", 0, "");
        for (size_t i = 0; i < variants_.size(); ++i) {
            const std::string colour = kColours[i % std::size(kColours)];
            SvgPlot::Points low, median, high;
            for (size_t m = 1; m <= last; ++m) {
                const Spread s = byMinute(variants_[i], coins, m);
                if (s.runs == 0) continue;
                low.emplace_back(m * 60.0, s.p10);
                median.emplace_back(m * 60.0, s.median);
                high.emplace_back(m * 60.0, s.p90);
            }
            plot.band(SvgPlot::Side::Left, low, high, colour);
            plot.line(SvgPlot::Side::Left, median, colour, 2, variants_[i]);
        }
        inner += plot.svg(panel * SvgPlot::kHeight);
    }
    return fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
                       "viewBox=\"0 0 {0} {1}\">\n{2}</svg>\n",
                       SvgPlot::kWidth, 2 * SvgPlot::kHeight, inner);
}

std::string SweepReport::comparison() const {
    std::vector<ComparisonTable::Row> rows;
    for (const std::string& n : milestoneNames()) {
        ComparisonTable::Row row{ReadableName::words(n), true, {}};
        for (const std::string& v : variants_)
            row.byVariant.push_back(milestone(v, n));
        rows.push_back(row);
    }
    // A stall is what a sweep most often looks for: the row is there even when no run stalled (0/N).
    ComparisonTable::Row stalls{"stalled", true, {}};
    for (const std::string& v : variants_) {
        std::vector<double> times;
        for (const Result* r : resultsOf(v))
            times.push_back(r->stalledAt.value_or(Percentiles::kNever));
        stalls.byVariant.push_back(Percentiles::of(times));
    }
    rows.push_back(stalls);
    for (size_t f = 0; f < std::size(kFigures); ++f) {
        ComparisonTable::Row row{std::string("at the end: ") + ReadableName::words(kFigures[f]), false, {}};
        for (const std::string& v : variants_) {
            std::vector<double> values;
            for (const Result* r : resultsOf(v))
                values.push_back(r->figures[f].second);
            row.byVariant.push_back(Percentiles::of(values));
        }
        rows.push_back(row);
    }
    return ComparisonTable::render(variants_, rows);
}

void SweepReport::write(const std::filesystem::path& out) const {
    ReportWriter::writeFile(out / "sweep.csv", sweepCsv());
    ReportWriter::writeFile(out / "percentiles.csv", percentilesCsv());
    ReportWriter::writeFile(out / "bands.svg", bandsSvg());
}

} // namespace smithyard
