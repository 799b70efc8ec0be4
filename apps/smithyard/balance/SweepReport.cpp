/*
 * Gathers the figures of a sweep's runs and turns them into tables, a plot and a printed
 * comparison. Each run enters through add, which reads its summary.json and timeline.csv and keeps
 * the results sorted by variant and seed. The other methods work on that list: they pick a
 * variant's results, reduce them to a Spread over the seeds and lay the spreads out as CSV, SVG or
 * text. Nothing is cached, so the runs have to be added before the output is asked for.
 */
#include "apps/smithyard/balance/SweepReport.h"

#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/report/SvgPlot.h"
#include "apps/smithyard/report/TimeUseWatch.h"
#include "apps/smithyard/shop/ReadableName.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace smithyard {

namespace {

// These are the keys read from summary.json, the headings in sweep.csv and the rows of the
// comparison. A result stores its figures in this order and comparison finds them by index. A
// summary that lacks one is refused.
const char* const kFigures[] = {"coins",  "coins_earned", "coins_spent",     "customers_served",
                                "clerks", "cash_takers",  "coin_multiplier", "counters_open"};
// Paired by index with TimeUseWatch::figureNames() and with the list timeUseOf returns, so the
// three have to keep the same order and length.
const std::string kTimeUseLabels[] = {
    "clerks idle (share)",         "clerks walking (share)", "clerks at a counter (share)",
    "clerks at a station (share)", "queue (mean)",           "queue (longest)",
    "customer wait (median s)",    "customer wait (p90 s)",  "stations busy (share)"};
constexpr size_t kMostColumns = 3; // more variants than this are shown a line each
const char* const kColours[] = {"#c77c0e", "#2a6fb0", "#3c9a3c", "#b03a8c", "#6b4fb0", "#8c6d1f"};

// A colour per variant: the six above, and beyond them (a range of values) hues spread round the wheel, so
// no two bands share one.
std::string colourOf(size_t variant, size_t variants) {
    if (variants <= std::size(kColours)) return kColours[variant];
    // The hue is the variant's share of the full circle, turned into red, green and blue by its
    // sixth of the wheel. Of 8 variants, the first has hue 0, so x = 0 and the colour is #bf3333;
    // the third has hue 90, so x = 0.275 in sector 1 and the colour is #79bf33.
    const double hue = 360.0 * static_cast<double>(variant) / static_cast<double>(variants);
    const double c = 0.55, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1)), m = 0.2;
    const int sector = static_cast<int>(hue / 60.0) % 6;
    const double r[] = {c, x, 0, 0, x, c}, g[] = {x, c, c, x, 0, 0}, b[] = {0, 0, x, c, c, x};
    const auto byte = [m](double v) { return static_cast<int>(std::lround((v + m) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(r[sector]), byte(g[sector]), byte(b[sector]));
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Thrown as ReportError, the type add also uses for a bad summary, so a caller has one type to
    // catch for a run that does not read.
    if (!in) throw ReportError("\"" + file.string() + "\" cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A figure written the same way wherever it comes from: 12, 7.66, empty for never.
std::string number(double v) {
    // An empty cell keeps the column in place where "inf" or "nan" would stand in the CSV.
    if (std::isinf(v) || std::isnan(v)) return "";
    return fmt::format("{}", ReportWriter::rounded(v, 2));
}

// The run's time-use figures from its summary (shares weighted by the seconds each clerk, counter and
// station was there); none from a summary written before it kept them.
std::vector<double> timeUseOf(const nlohmann::json& summary) {
    // The empty list is a valid answer: the users of timeUse compare the index with its size
    // before they read it.
    if (!summary.contains("time_use")) return {};
    const nlohmann::json& use = summary["time_use"];
    // Each item counts by its seconds. A clerk there for 100 s and idle half of it, with one there
    // for 300 s and idle a tenth, gives (50 + 30) / 400 = 0.2, where a plain mean would say 0.3.
    const auto weighted = [&](const char* list, const char* field) {
        double whole = 0, part = 0;
        for (const auto& item : use.at(list)) {
            whole += item.at("seconds").get<double>();
            part += item.at("seconds").get<double>() * item.at(field).get<double>();
        }
        // With no items, or none that was there for any time, the share is 0 rather than a
        // division by zero.
        return whole > 0 ? part / whole : 0.0;
    };
    double longest = 0;
    // The longest queue is a maximum over the counters, not a mean, so it is not weighted.
    for (const auto& c : use.at("counters"))
        longest = std::max(longest, c.at("longest_queue").get<double>());
    return {weighted("clerks", "idle"),
            weighted("clerks", "walking"),
            weighted("clerks", "at_counter"),
            weighted("clerks", "at_station"),
            weighted("counters", "mean_queue"),
            longest,
            use.at("customers").at("wait_median").get<double>(),
            use.at("customers").at("wait_p90").get<double>(),
            weighted("stations", "busy")};
}

} // namespace

void SweepReport::add(const SweepRun& run) {
    // Filled here and put into results_ only at the end, so a run that throws leaves the results
    // as they were.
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
        r.timeUse = timeUseOf(summary);
        // The key must be there, but only an object means a stall. Any other value leaves
        // stalledAt empty, which the methods below read as "did not stall".
        if (summary.at("stall").is_object()) {
            r.stalledAt = summary["stall"].at("time").get<double>();
            r.stallSituation = summary["stall"].value("situation", "");
        }
    } catch (const nlohmann::json::exception& e) {
        throw ReportError("\"" + (run.dir / "summary.json").string() +
                          "\" is not a run's summary: " + e.what());
    }
    std::istringstream timeline(readFile(run.dir / "timeline.csv"));
    std::string line;
    std::getline(timeline, line); // the header: time,coins,income_per_minute,...
    while (std::getline(timeline, line)) {
        double time = 0, coins = 0, income = 0;
        // A line that does not start with three numbers is skipped and does not end the reading.
        if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &time, &coins, &income) != 3) continue;
        // Only rows on a whole minute are kept: the one at 120 s stays, the one at 90 s is left
        // out.
        if (std::fmod(time, 60.0) != 0) continue;
        r.coinsByMinute.push_back(coins);
        r.incomeByMinute.push_back(income);
    }
    const auto order = [this](const Result& x) {
        // The variant's place in the list given to the report, not the alphabet, sets the order. A
        // name that is not in the list sorts behind the others.
        return std::find(variants_.begin(), variants_.end(), x.variant) - variants_.begin();
    };
    // Keeps results_ sorted whatever order the runs come in. With variants base and fast, adding
    // fast 1, base 2, base 1 leaves base 1, base 2, fast 1. The rows of sweep.csv and the first
    // stall in stallNotes depend on this.
    const auto at =
        std::upper_bound(results_.begin(), results_.end(), r, [&](const Result& a, const Result& b) {
            return std::make_pair(order(a), a.seed) < std::make_pair(order(b), b.seed);
        });
    results_.insert(at, std::move(r));
}

// The pointers lead into results_ and hold only until the next add, which may move the elements.
// They come in order of seed.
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
            // A run that did not get there counts as kNever instead of being left out, so the
            // median is over all runs and not over the few that succeeded.
            list.push_back(it == r.milestones.end() ? Percentiles::kNever : it->second);
        }
        ordered.emplace_back(Percentiles::at(list, 0.5), name);
    }
    // Sorted by median time, and by name where medians are equal, so columns and rows come in the
    // same order each time.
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
        // As in milestoneNames, a run without the milestone still counts, here among the runs of
        // one variant.
        times.push_back(it == r->milestones.end() ? Percentiles::kNever : it->second);
    }
    return Percentiles::of(times);
}

Spread SweepReport::byMinute(const std::string& variant, bool coins, size_t minute) const {
    std::vector<double> values;
    for (const Result* r : resultsOf(variant)) {
        const auto& series = coins ? r->coinsByMinute : r->incomeByMinute;
        // Minutes count from 1 and the series from 0, so minute 1 is read from place 0. A run
        // whose series is shorter is left out, unlike a missed milestone, so late minutes can rest
        // on fewer runs.
        if (minute >= 1 && minute <= series.size()) values.push_back(series[minute - 1]);
    }
    return Percentiles::of(values);
}

size_t SweepReport::minutes() const {
    // The longest series of any run sets the length. A shorter one simply gives nothing for the
    // later minutes.
    size_t most = 0;
    for (const Result& r : results_)
        most = std::max(most, r.coinsByMinute.size());
    return most;
}

std::string SweepReport::sweepCsv() const {
    // Taken once and used for both the heading and the rows, so the milestone columns line up.
    // Names come from all variants, and a run without one gets an empty cell.
    const auto names = milestoneNames();
    std::string out = "variant,seed";
    for (const char* f : kFigures)
        out += std::string(",") + f;
    out += ",stalled_at";
    for (const std::string& n : names)
        out += "," + n;
    for (const std::string& f : TimeUseWatch::figureNames())
        out += "," + f;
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
        // Runs over the names and not over the run's own list, so a run without time-use figures
        // still fills its columns, with empty cells.
        for (size_t f = 0; f < TimeUseWatch::figureNames().size(); ++f)
            out +=
                "," + (f < r.timeUse.size() ? fmt::format("{}", ReportWriter::rounded(r.timeUse[f], 3)) : "");
        out += "\n";
    }
    return out;
}

std::string SweepReport::percentilesCsv() const {
    std::string out = "variant,measure,p10,median,p90,reached,runs\n";
    // One line per measure, in the order of the heading above; a change to one needs the same
    // change to the other.
    const auto line = [&](const std::string& variant, const std::string& measure, const Spread& s) {
        out += fmt::format("{},{},{},{},{},{},{}\n", variant, measure, number(s.p10), number(s.median),
                           number(s.p90), s.reached, s.runs);
    };
    const auto names = milestoneNames();
    for (const std::string& v : variants_) {
        for (const std::string& n : names)
            line(v, "milestone " + n, milestone(v, n));
        // The same number of minutes is written for each variant, even where one has shorter runs
        // than the others.
        for (size_t m = 1; m <= minutes(); ++m) {
            line(v, fmt::format("coins at minute {}", m), byMinute(v, true, m));
            line(v, fmt::format("income at minute {}", m), byMinute(v, false, m));
        }
    }
    return out;
}

std::string SweepReport::timeUseCsv() const {
    std::string out = "variant,measure,p10,median,p90,runs\n";
    const auto& names = TimeUseWatch::figureNames();
    for (const std::string& v : variants_) {
        for (size_t f = 0; f < names.size(); ++f) {
            std::vector<double> values;
            // Runs without time-use figures are left out instead of counting as zero, which would
            // pull the shares down.
            for (const Result* r : resultsOf(v))
                if (f < r->timeUse.size()) values.push_back(r->timeUse[f]);
            const Spread s = Percentiles::of(values);
            const auto shown = [](double x) {
                // Three places here, because many of these figures are shares below 1: 0.1234
                // becomes 0.123.
                return std::isinf(x) ? std::string() : fmt::format("{}", ReportWriter::rounded(x, 3));
            };
            out += fmt::format("{},{},{},{},{},{}\n", v, names[f], shown(s.p10), shown(s.median),
                               shown(s.p90), s.runs);
        }
    }
    return out;
}

std::string SweepReport::bandsSvg() const {
    const size_t last = minutes();
    std::string inner;
    for (int panel = 0; panel < 2; ++panel) {
        const bool coins = panel == 0;
        // Starts at 1, so that a plot in which nothing was earned still has a scale with some
        // height. It is shared by all variants of the panel, so their bands can be compared.
        double top = 1;
        for (const std::string& v : variants_)
            for (size_t m = 1; m <= last; ++m)
                top = std::max(top, byMinute(v, coins, m).p90);
        SvgPlot plot(coins ? "Coins over the seeds: median, p10-p90 band"
                           : "Income per minute over the seeds",
                     std::max<double>(60.0, static_cast<double>(last) * 60.0), top,
                     coins ? "coins" : "income per minute", 0, "");
        for (size_t i = 0; i < variants_.size(); ++i) {
            const std::string colour = colourOf(i, variants_.size());
            SvgPlot::Points low, median, high;
            for (size_t m = 1; m <= last; ++m) {
                const Spread s = byMinute(variants_[i], coins, m);
                // A minute that no run of the variant reached gets no point, so its band ends
                // there instead of dropping to some made-up value.
                if (s.runs == 0) continue;
                low.emplace_back(m * 60.0, s.p10);
                median.emplace_back(m * 60.0, s.median);
                high.emplace_back(m * 60.0, s.p90);
            }
            plot.band(SvgPlot::Side::Left, low, high, colour);
            plot.line(SvgPlot::Side::Left, median, colour, 2, variants_[i]);
        }
        // The panels are stacked by offset: coins at 0, income one plot height below. The outer
        // svg is therefore two heights tall.
        inner += plot.svg(panel * SvgPlot::kHeight);
    }
    return fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
                       "viewBox=\"0 0 {0} {1}\">\n{2}</svg>\n",
                       SvgPlot::kWidth, 2 * SvgPlot::kHeight, inner);
}

size_t SweepReport::stalled(const std::string& variant) const {
    size_t n = 0;
    for (const Result* r : resultsOf(variant))
        n += r->stalledAt ? 1 : 0;
    return n;
}

std::string SweepReport::stallNotes() const {
    std::string out;
    for (const std::string& v : variants_) {
        const auto runs = resultsOf(v);
        // The runs are in order of seed, so the stall told here is the one with the lowest seed,
        // not the earliest in time.
        const auto first =
            std::find_if(runs.begin(), runs.end(), [](const Result* r) { return r->stalledAt; });
        if (first == runs.end()) continue;
        // Rounded to whole seconds before it is split: 3725 gives 1:02:05, as 3725 / 3600 = 1, 62
        // % 60 = 2 and 3725 % 60 = 5.
        const long s = std::lround(*(*first)->stalledAt);
        out += fmt::format(
            "{}: stalled {}/{}: nothing earned for 5 minutes; seed {} stalled at {}:{:02}:{:02}: {}\n", v,
            stalled(v), runs.size(), (*first)->seed, s / 3600, s / 60 % 60, s % 60, (*first)->stallSituation);
    }
    return out;
}

std::string SweepReport::comparison() const {
    std::vector<ComparisonTable::Row> rows;
    // Up to three variants stand side by side as columns; from four on, each gets a line of its
    // own.
    const bool byVariant = variants_.size() > kMostColumns;
    // In the side-by-side table the count appears only when some run stalled; in the
    // line-per-variant table it is always there.
    if (byVariant || std::any_of(results_.begin(), results_.end(),
                                 [](const Result& r) { return r.stalledAt.has_value(); })) {
        ComparisonTable::Row row{"stalled", false, {}, {}};
        for (const std::string& v : variants_)
            row.texts.push_back((byVariant ? "" : "stalled ") +
                                fmt::format("{}/{}", stalled(v), resultsOf(v).size()));
        rows.push_back(row);
    }
    for (const std::string& n : milestoneNames()) {
        ComparisonTable::Row row{ReadableName::words(n), true, {}, {}};
        for (const std::string& v : variants_)
            row.byVariant.push_back(milestone(v, n));
        rows.push_back(row);
    }
    // A stall is what a sweep most often looks for: when the runs stalled is there even when none did
    // (0/N); how many did heads the table above when any did.
    ComparisonTable::Row stalls{"stalled at", true, {}, {}};
    for (const std::string& v : variants_) {
        std::vector<double> times;
        // A run that did not stall counts as kNever, so the times are spread over all runs of the
        // variant.
        for (const Result* r : resultsOf(v))
            times.push_back(r->stalledAt.value_or(Percentiles::kNever));
        stalls.byVariant.push_back(Percentiles::of(times));
    }
    rows.push_back(stalls);
    for (size_t f = 0; f < std::size(kFigures); ++f) {
        ComparisonTable::Row row{
            std::string("at the end: ") + ReadableName::words(kFigures[f]), false, {}, {}};
        for (const std::string& v : variants_) {
            std::vector<double> values;
            // Reading by index is sound because add stores each figure in the order of kFigures
            // and refuses a run that lacks one.
            for (const Result* r : resultsOf(v))
                values.push_back(r->figures[f].second);
            row.byVariant.push_back(Percentiles::of(values));
        }
        rows.push_back(row);
    }
    const auto& useNames = TimeUseWatch::figureNames();
    for (size_t f = 0; f < useNames.size(); ++f) {
        ComparisonTable::Row row{"where the time goes: " + kTimeUseLabels[f], false, {}, {}};
        bool any = false;
        for (const std::string& v : variants_) {
            std::vector<double> values;
            for (const Result* r : resultsOf(v))
                if (f < r->timeUse.size()) values.push_back(r->timeUse[f]);
            any = any || !values.empty();
            row.byVariant.push_back(Percentiles::of(values));
        }
        // A figure that no run has is left out, and the line-per-variant table leaves out all the
        // time-use rows.
        if (any && !byVariant) rows.push_back(row);
    }
    if (byVariant)
        return "Medians over the seeds (r/n: only r of the n runs got there):\n" +
               ComparisonTable::renderByVariant(variants_, rows);
    return ComparisonTable::render(variants_, rows);
}

// The names written here have to match those that SweepFolder::removeResults deletes, or a resume
// would leave an old file behind. The finished mark is not written here, since it has to come
// after these files.
void SweepReport::write(const std::filesystem::path& out) const {
    ReportWriter::writeFile(out / "sweep.csv", sweepCsv());
    ReportWriter::writeFile(out / "percentiles.csv", percentilesCsv());
    ReportWriter::writeFile(out / "bands.svg", bandsSvg());
    ReportWriter::writeFile(out / "time-use.csv", timeUseCsv());
}

} // namespace smithyard
