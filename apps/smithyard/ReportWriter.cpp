/*
 * Writes a finished run to the report directory as a JSON summary, a CSV timeline and an SVG
 * chart. prepare() creates the directory and tries a write, so that a bad path shows before there
 * is anything to report. write() builds each text from the RunRecord with a static method and
 * hands it to writeFile(). Failures to create the directory or write a file are thrown as
 * ReportError.
 */
#include "apps/smithyard/ReportWriter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace smithyard {

void ReportWriter::prepare() const {
    // A directory that already exists is no error to create_directories, so an old report
    // directory can be used again. The is_directory test is what confirms the result.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec || !std::filesystem::is_directory(dir_))
        throw ReportError("report directory \"" + dir_.string() + "\" cannot be created" +
                          (ec ? ": " + ec.message() : ""));
    // Goes through the same writeFile() as the real files, so a directory that exists but cannot
    // be written fails here. An error in removing the probe is ignored.
    writeFile(".probe", "");
    std::filesystem::remove(dir_ / ".probe", ec);
}

void ReportWriter::writeFile(const std::string& name, const std::string& text) const {
    // Written beside, then renamed: a report is never left half-written.
    const auto target = dir_ / name;
    const auto temp = dir_ / (name + ".tmp");
    {
        // The inner block closes the stream before the rename below, which some platforms refuse
        // for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw ReportError("report directory \"" + dir_.string() + "\" cannot be written");
        out << text;
        // Buffered text may not have reached the file yet; flushing brings out an error such as a
        // full disk while the old report is still in place.
        if (!out.flush()) throw ReportError("report file \"" + target.string() + "\" cannot be written");
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) throw ReportError("report file \"" + target.string() + "\" cannot be written: " + ec.message());
}

// Each file is replaced on its own. If one fails, the exception skips those after it and the ones
// before it stay replaced.
void ReportWriter::write(const RunRecord& record) const {
    writeFile("summary.json", summaryJson(record));
    writeFile("timeline.csv", timelineCsv(record));
    writeFile("chart.svg", chartSvg(record));
}

std::string ReportWriter::summaryJson(const RunRecord& r) {
    const RunSummary& s = r.summary;
    // ordered_json keeps the keys in the order they are set here, where the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    j["simulated_seconds"] = s.simulatedSeconds;
    j["wall_seconds"] = s.wallSeconds;
    j["speed_ratio"] = s.speedRatio();
    j["seed"] = s.seed;
    j["interrupted"] = s.interrupted;
    j["coins"] = s.coins;
    j["coins_earned"] = s.coinsEarned;
    j["coins_spent"] = s.coinsSpent;
    j["customers_served"] = s.customersServed;
    j["potion_customers"] = s.potionCustomers;
    j["swords_cast"] = s.swordsCast;
    j["swords_repaired"] = s.swordsRepaired;
    j["clerks"] = s.clerks;
    j["cash_takers"] = s.cashTakers;
    j["coin_multiplier"] = s.coinMultiplier;
    j["counters_open"] = s.countersOpen;
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    for (const Purchase& p : r.purchases)
        purchases.push_back({{"time", p.time}, {"what", p.what}, {"price", p.price}});
    j["purchases"] = purchases;
    j["forger_levels"] = s.forgerLevels;
    j["unlocked"] = s.unlocked;
    return j.dump(2) + "\n";
}

// Times and coins are rounded to whole numbers, so 60.02 s is written as 60. The values must stay
// in the order of the header line.
std::string ReportWriter::timelineCsv(const RunRecord& r) {
    std::string out = "time,coins,income_per_minute,customers_served,clerks,multiplier\n";
    for (const TimelineRow& row : r.timeline)
        out += fmt::format("{:.0f},{:.0f},{:.1f},{},{},{:g}\n", row.time, row.coins, row.incomePerMinute,
                           row.customersServed, row.clerks, row.multiplier);
    return out;
}

std::string ReportWriter::chartSvg(const RunRecord& r) {
    constexpr double W = 900, H = 420, left = 70, right = 70, top = 40, bottom = 50;
    const double plotW = W - left - right, plotH = H - top - bottom;
    // Starting from 1 and not 0 keeps the divisions below valid for an empty timeline or a run
    // that earned nothing.
    double tMax = 1, coinsMax = 1, incomeMax = 1;
    for (const TimelineRow& row : r.timeline) {
        tMax = std::max(tMax, row.time);
        coinsMax = std::max(coinsMax, row.coins);
        incomeMax = std::max(incomeMax, row.incomePerMinute);
    }
    // Maps seconds to the plot's width of 760: with tMax at 600, 300 s lands at 70 + 0.5 * 760 =
    // 450.
    auto x = [&](double t) { return left + t / tMax * plotW; };
    // SVG counts y downwards, so the value is taken off the bottom edge at 370: half of coinsMax
    // lands at 370 - 165 = 205. Income has its own scale, so the heights of the two curves cannot
    // be compared with each other.
    auto yCoins = [&](double v) { return top + plotH - v / coinsMax * plotH; };
    auto yIncome = [&](double v) { return top + plotH - v / incomeMax * plotH; };
    std::string coins, income;
    for (const TimelineRow& row : r.timeline) {
        coins += fmt::format("{:.1f},{:.1f} ", x(row.time), yCoins(row.coins));
        income += fmt::format("{:.1f},{:.1f} ", x(row.time), yIncome(row.incomePerMinute));
    }
    // The frame has a value axis on each side, coins at x = 70 and income at x = 830, and the time
    // axis along y = 370.
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"15\">Smithyard run: coins and income per minute</text>\n"
        "<line x1=\"{2}\" y1=\"{3}\" x2=\"{2}\" y2=\"{4}\" stroke=\"#444\"/>\n"
        "<line x1=\"{2}\" y1=\"{4}\" x2=\"{5}\" y2=\"{4}\" stroke=\"#444\"/>\n"
        "<line x1=\"{5}\" y1=\"{3}\" x2=\"{5}\" y2=\"{4}\" stroke=\"#444\"/>\n",
        W, H, left, top, top + plotH, left + plotW);
    // Drawn before the curves, so that they lie on top of the dashed lines. The title element is
    // what a browser shows when the pointer rests on a line.
    for (const Purchase& p : r.purchases)
        svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#bbb\" "
                           "stroke-dasharray=\"3,3\"><title>{3} at {4:.0f} s for {5:.0f}</title></line>\n",
                           x(p.time), top, top + plotH, p.what, p.time, p.price);
    svg +=
        fmt::format("<polyline fill=\"none\" stroke=\"#c77c0e\" stroke-width=\"2\" points=\"{}\"/>\n", coins);
    svg += fmt::format("<polyline fill=\"none\" stroke=\"#2a6fb0\" stroke-width=\"1.5\" points=\"{}\"/>\n",
                       income);
    // Five labels per axis, at 0, 25, 50, 75 and 100 percent of its maximum. With tMax at 600, i =
    // 2 gives f = 0.5 and the label "5 min". The 4 added to y lowers the text so that its middle,
    // not its baseline, sits near the value.
    for (int i = 0; i <= 4; ++i) {
        const double f = i / 4.0;
        svg += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#c77c0e\">{:.0f}</text>\n", left - 6,
            top + plotH - f * plotH + 4, f * coinsMax);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"#2a6fb0\">{:.0f}</text>\n",
                           left + plotW + 6, top + plotH - f * plotH + 4, f * incomeMax);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:.0f} min</text>\n",
                           left + f * plotW, top + plotH + 18, f * tMax / 60);
    }
    // The legend sits inside the top left of the plot. Its colours repeat those of the curves and
    // the axis numbers, so a change to one must be made in all three.
    svg += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#c77c0e\">coins</text>\n", left + 10, top + 14);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#2a6fb0\">income per minute</text>\n", left + 70,
                       top + 14);
    svg +=
        fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#888\">dashed: purchases</text>\n", left + 200, top + 14);
    svg += "</svg>\n";
    return svg;
}

} // namespace smithyard
