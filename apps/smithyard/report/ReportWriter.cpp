/*
 * Turns a finished RunRecord into report files. write() renders each one through a static function
 * and hands it to writeFile(), which fills a temporary file and renames it into place. The two
 * long files stream row by row; the chart and the summary are built as whole strings first. The
 * functions that make JSON, CSV or SVG depend on their arguments alone, so they also work without
 * a folder. prepare() belongs before the run, so that an unusable folder shows up early as a
 * ReportError.
 */
#include "apps/smithyard/report/ReportWriter.h"

#include "apps/smithyard/report/StallWatch.h"
#include "apps/smithyard/report/SvgPlot.h"
#include "apps/smithyard/report/TimeUseWatch.h"
#include "apps/smithyard/shop/ReadableName.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace smithyard {

void ReportWriter::prepare() const {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // The second test also catches a path that exists but is no folder, for which ec may stay
    // clear; the reason is appended only when there is one.
    if (ec || !std::filesystem::is_directory(dir_))
        throw ReportError("report directory \"" + dir_.string() + "\" cannot be created" +
                          (ec ? ": " + ec.message() : ""));
    // The probe takes the same route as a real file, so creating, flushing and renaming are all
    // tried. A failure to remove it afterwards is ignored.
    writeFile(dir_ / ".probe", "");
    std::filesystem::remove(dir_ / ".probe", ec);
}

void ReportWriter::writeFile(const std::filesystem::path& target, const std::string& text) {
    writeFile(target, [&text](std::ostream& out) { out << text; });
}

void ReportWriter::writeFile(const std::filesystem::path& target,
                             const std::function<void(std::ostream&)>& fill) {
    auto temp = target;
    // The temporary file sits in the target's own folder, since a rename cannot cross file
    // systems. If fill throws or the flush fails, the target keeps its earlier content and the
    // .tmp file stays behind.
    temp += ".tmp";
    {
        // The block closes the stream before the rename, because Windows may refuse to rename an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw ReportError("\"" + target.parent_path().string() + "\" cannot be written");
        fill(out);
        // Output is buffered, so a full disk may show only at this flush; the destructor would
        // swallow the error and the rename would publish a cut file.
        if (!out.flush()) throw ReportError("\"" + target.string() + "\" cannot be written");
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) throw ReportError("\"" + target.string() + "\" cannot be written: " + ec.message());
}

// The summary goes last: a folder with a summary holds the whole report, which is what a sweep that
// resumes, or merges, asks of a finished run.
void ReportWriter::write(const RunRecord& record) const {
    writeFile(dir_ / "events.jsonl", [&record](std::ostream& out) { writeEventsJsonl(out, record); });
    writeFile(dir_ / "timeline.csv",
              [this, &record](std::ostream& out) { writeTimelineCsv(out, record, brief_); });
    if (!brief_) writeFile(dir_ / "chart.svg", chartSvg(record));
    writeFile(dir_ / "summary.json", summaryJson(record));
}

// Rounds halves away from zero. rounded(-0.04, 1) scales to -0.4 and rounds to -0, which the last
// line turns into plain 0.
double ReportWriter::rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r; // never -0
}

nlohmann::ordered_json ReportWriter::milestonesJson(const std::vector<Milestone>& milestones) {
    // Made an object explicitly, so that a run without milestones gives {} and not null. Keys keep
    // the order of the list.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Milestone& m : milestones)
        j[m.name] = rounded(m.time, 1);
    return j;
}

// Shares to 0.001, queues to 0.01, waits to 0.1 s.
nlohmann::ordered_json ReportWriter::timeUseJson(const TimeUse& use) {
    // All three start as empty arrays, so a list without entries is written as [] and not null.
    nlohmann::ordered_json clerks = nlohmann::ordered_json::array(), counters = clerks, stations = clerks;
    // A zero whole gives 0 rather than a NaN, which JSON cannot hold. Each share is rounded by
    // itself, so 20 s out of 60 s gives 0.333 and three such shares add up to 0.999.
    const auto share = [](double part, double whole) { return whole > 0 ? rounded(part / whole, 3) : 0.0; };
    for (const TimeUse::Clerk& c : use.clerks)
        clerks.push_back({{"name", c.name},
                          {"seconds", rounded(c.seconds, 0)},
                          {"idle", share(c.idle, c.seconds)},
                          {"walking", share(c.walking, c.seconds)},
                          {"at_counter", share(c.atCounter, c.seconds)},
                          {"at_station", share(c.atStation, c.seconds)}});
    // The mean queue is weighted by time: 90 queue seconds over 60 open seconds make 1.5
    // customers.
    for (const TimeUse::Counter& c : use.counters)
        counters.push_back({{"name", c.name},
                            {"seconds", rounded(c.seconds, 0)},
                            {"mean_queue", c.seconds > 0 ? rounded(c.queueSeconds / c.seconds, 2) : 0.0},
                            {"longest_queue", c.longestQueue}});
    for (const TimeUse::Station& st : use.stations)
        stations.push_back(
            {{"name", st.name}, {"seconds", rounded(st.seconds, 0)}, {"busy", share(st.busy, st.seconds)}});
    // "served" counts the recorded waits, whereas customers_served in the summary is a figure of
    // its own.
    nlohmann::ordered_json customers = {{"served", use.waits.size()},
                                        {"wait_median", rounded(TimeUseWatch::percentile(use.waits, 0.5), 1)},
                                        {"wait_p90", rounded(TimeUseWatch::percentile(use.waits, 0.9), 1)}};
    return {{"clerks", clerks}, {"counters", counters}, {"customers", customers}, {"stations", stations}};
}

std::string ReportWriter::summaryJson(const RunRecord& r) {
    const RunSummary& s = r.summary;
    const RunInputs& in = s.inputs;
    nlohmann::ordered_json j;
    j["inputs"] = {{"persona", in.persona},
                   {"seed", in.seed},
                   {"minutes", rounded(in.minutes, 3)},
                   {"frame_rate", rounded(in.frameRate, 3)},
                   {"overrides", in.overrides},
                   {"scene", in.scene},
                   {"content_hash", in.contentHash},
                   {"save", in.save},
                   {"start", in.continued ? "continued" : "fresh"}};
    j["simulated_seconds"] = rounded(s.simulatedSeconds, 2);
    j["wall_seconds"] = rounded(s.wallSeconds, 3);
    j["speed_ratio"] = rounded(s.speedRatio(), 0);
    j["seed"] = s.seed;
    j["interrupted"] = s.interrupted;
    // The key is present only when there is a fault, and a fault of the game takes precedence over
    // one of the save.
    if (!s.fault.empty())
        j["fault"] = s.fault;
    else if (!s.saveFault.empty())
        j["fault"] = s.saveFault; // the progress of the run is not in the save
    j["coins"] = rounded(s.coins, 2);
    j["coins_earned"] = rounded(s.coinsEarned, 2);
    j["coins_spent"] = rounded(s.coinsSpent, 2);
    j["customers_served"] = s.customersServed;
    j["potion_customers"] = s.potionCustomers;
    j["swords_cast"] = s.swordsCast;
    j["swords_repaired"] = s.swordsRepaired;
    j["clerks"] = s.clerks;
    j["cash_takers"] = s.cashTakers;
    j["coin_multiplier"] = rounded(s.coinMultiplier, 2);
    j["counters_open"] = s.countersOpen;
    j["milestones"] = milestonesJson(s.milestones);
    // Unlike "fault", this key is always written, as null when the shop never stalled.
    if (s.stall)
        j["stall"] = {{"time", rounded(s.stall->time, 1)},
                      {"situation", s.stall->situation},
                      {"message", StallWatch::describe(*s.stall)}};
    else
        j["stall"] = nullptr;
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    for (const Purchase& p : r.purchases)
        purchases.push_back({{"time", rounded(p.time, 2)}, {"what", p.what}, {"price", rounded(p.price, 2)}});
    j["purchases"] = purchases;
    j["forger_levels"] = s.forgerLevels;
    j["forge_levels"] = s.forgeLevels;
    j["unlocked"] = s.unlocked;
    j["time_use"] = timeUseJson(s.timeUse);
    return j.dump(2) + "\n";
}

std::string ReportWriter::eventsJsonl(const RunRecord& r) {
    std::ostringstream out;
    writeEventsJsonl(out, r);
    return std::move(out).str();
}

void ReportWriter::writeEventsJsonl(std::ostream& out, const RunRecord& r) {
    for (const RunEvent& e : r.events) {
        // Only purchases carry a price and only payments an amount; other kinds have neither key.
        nlohmann::ordered_json j = {{"time", rounded(e.time, 2)}, {"event", e.kind}, {"what", e.what}};
        if (e.kind == "purchase") j["price"] = rounded(e.amount, 2);
        if (e.kind == "payment") j["amount"] = rounded(e.amount, 2);
        // dump() without an indent stays on one line and escapes line breaks inside strings, so
        // one event is exactly one line.
        out << j.dump() << "\n";
    }
}

std::string ReportWriter::timelineCsv(const RunRecord& r) {
    std::ostringstream out;
    writeTimelineCsv(out, r);
    return std::move(out).str();
}

void ReportWriter::writeTimelineCsv(std::ostream& out, const RunRecord& r, bool minutesOnly) {
    // The header and the rows below are written separately and must keep the same column order,
    // with the forge levels between cash_takers and earned.
    std::string line =
        "time,coins,income_per_minute,customers_served,clerks,multiplier,counters_open,cash_takers";
    for (const std::string& forge : r.forges)
        line += "," + ReadableName::key(forge) + "_level";
    line += ",earned,spent,clerks_idle,clerks_walking,clerks_at_counter,clerks_at_station,customers_queued,"
            "stations_busy\n";
    out << line;
    const size_t forges = r.forges.size();
    for (size_t k = 0; k < r.timeline.size(); ++k) {
        const TimelineRow& row = r.timeline[k];
        // The exact comparison works because RunObserver stamps its samples 1, 2, 3 and so on in
        // whole seconds: 60 and 120 stay, 61 goes.
        if (minutesOnly && std::fmod(row.time, 60.0) != 0) continue;
        line.clear(); // one row's text at a time, its buffer used again
        fmt::format_to(std::back_inserter(line), "{:.0f},{:.0f},{:.1f},{},{},{:g},{},{}", row.time, row.coins,
                       row.incomePerMinute, row.customersServed, row.clerks, rounded(row.multiplier, 2),
                       row.countersOpen, row.cashTakers);
        for (size_t i = 0; i < forges; ++i) {
            // k counts all timeline rows, skipped ones included, because the flat list holds
            // levels for each of them. With 3 forges, row 2 and forge 1 read entry 7. An entry
            // past the end of the list is written as 0, which keeps the columns aligned.
            const size_t at = k * forges + i;
            fmt::format_to(std::back_inserter(line), ",{}",
                           at < r.timelineForgeLevels.size() ? r.timelineForgeLevels[at] : 0);
        }
        fmt::format_to(std::back_inserter(line), ",{:.0f},{:.0f},{},{},{},{},{},{}\n", row.earned, row.spent,
                       row.clerksIdle, row.clerksWalking, row.clerksAtCounter, row.clerksAtStation,
                       row.customersQueued, row.stationsBusy);
        out << line;
    }
}

std::string ReportWriter::chartSvg(const RunRecord& r) {
    // The starting values are the smallest axis ranges, so an empty or penniless run still gets
    // axes of non-zero length.
    double tMax = 60, coinsMax = 1, incomeMax = 1;
    SvgPlot::Points coins, income;
    coins.reserve(r.timeline.size());
    income.reserve(r.timeline.size());
    for (const TimelineRow& row : r.timeline) {
        tMax = std::max(tMax, row.time);
        coinsMax = std::max(coinsMax, row.coins);
        incomeMax = std::max(incomeMax, row.incomePerMinute);
        coins.emplace_back(row.time, row.coins);
        income.emplace_back(row.time, row.incomePerMinute);
    }
    // The plot takes its ranges when constructed, so the points are gathered and the maxima found
    // first.
    SvgPlot plot("Smithyard run: coins and income per minute", tMax, coinsMax, "coins", incomeMax,
                 "income per minute");
    for (const Purchase& p : r.purchases)
        plot.mark(p.time, p.what, fmt::format("{} at {:.0f} s for {:.0f}", p.what, p.time, p.price));
    plot.line(SvgPlot::Side::Left, coins, "#c77c0e", 2, "coins");
    plot.line(SvgPlot::Side::Right, income, "#2a6fb0", 1.5, "income per minute");
    return plot.svg();
}

} // namespace smithyard
