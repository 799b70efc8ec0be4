/*
 * Plays one save on under every choice and seed, choice 0 being to buy nothing, and turns the
 * differences in coins earned into gains and payback times. estimate() lays the runs out in one
 * flat list, hands them to RunPool, and afterwards finds each run's folder again by its place in
 * that list. A run answers only through its exit code and the summary.json in its folder, which
 * readRun() parses. table() formats lines that are already worked out and keeps the order it is
 * given.
 */
#include "apps/smithyard/balance/PaybackEstimate.h"

#include "apps/smithyard/balance/ChildRun.h"
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/report/ChartAxis.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

// What the estimate needs from one run's summary; boughtAt means something only when bought is
// true.
struct Played {
    double earned = 0;
    bool bought = false;
    double boughtAt = 0; // seconds into the run
};

// A missing summary throws std::runtime_error; one that does not parse or lacks a key throws
// nlohmann's own exception, since at() fills in no default.
Played readRun(const fs::path& dir, const std::string& what) {
    std::ifstream in(dir / "summary.json");
    if (!in) throw std::runtime_error("the run in \"" + dir.string() + "\" left no summary");
    const auto summary = nlohmann::json::parse(in);
    Played p;
    p.earned = summary.at("coins_earned").get<double>();
    for (const auto& purchase : summary.at("purchases"))
        if (purchase.at("what") == what) {
            // The loop goes on after a match, so of several purchases with this name the last
            // one's time is kept.
            p.bought = true;
            p.boughtAt = purchase.at("time").get<double>();
        }
    return p;
}

// One run from a copy of the save: the tapper opening crates and buying `choice` (or nothing) at once.
RunOptions runFrom(const PaybackSetup& setup, const fs::path& dir, uint64_t seed, const std::string& choice) {
    // Starting from the shared options keeps scene, overrides, minutes and frame rate equal in
    // every run, so two runs of one seed differ only in what they buy.
    RunOptions run = setup.run;
    run.save = dir / "save.sqlite";
    run.seed = seed;
    run.persona = PersonaKind::Tapper;
    run.buy = choice.empty() ? std::string("nothing") : choice;
    run.reportDir = dir;
    // A log file named in the shared options would be handed to every run at once.
    run.logFile.reset();
    run.replay.reset();
    run.speed = 0;
    run.quiet = true;
    run.failOnStall = false;
    return run;
}

} // namespace

// Plays (offers + 1) * seeds runs: 4 offers over 10 seeds make 50. Seeds and minutes must be above
// zero, as both are divisors below.
std::vector<PaybackLine> PaybackEstimate::estimate(const PaybackSetup& setup,
                                                   const std::vector<PaybackOffer>& offers, double coins) {
    // Choice 0 buys nothing: the baseline every offer is compared with.
    std::vector<std::string> choices = {""};
    for (const PaybackOffer& o : offers)
        choices.push_back(o.what);
    std::vector<RunPool::Job> jobs;
    std::vector<fs::path> dirs;
    std::error_code ec;
    // Job c * seeds + s is choice c with the s-th seed: with 10 seeds, choice 2 and s = 3 is job
    // 23. The reading further down counts on this nesting, so the two loops cannot be swapped on
    // their own.
    for (size_t c = 0; c < choices.size(); ++c) {
        for (int s = 0; s < setup.seeds; ++s) {
            const uint64_t seed = setup.firstSeed + static_cast<uint64_t>(s);
            const fs::path dir = setup.work / fmt::format("choice-{}", c) / fmt::format("seed-{}", seed);
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            fs::copy_file(setup.run.save, dir / "save.sqlite", fs::copy_options::overwrite_existing, ec);
            // Each call above sets ec anew, so only the copy's result is left here; a folder that
            // could not be made shows up as a copy that failed.
            if (ec)
                throw std::runtime_error("the save cannot be copied to \"" + dir.string() +
                                         "\": " + ec.message());
            jobs.push_back(
                ChildRun::job(runFrom(setup, dir, seed, choices[c]), setup.program, dir / "run.log"));
            dirs.push_back(dir);
        }
    }
    // The codes come back in the order of the jobs, not of their ending, so codes[i], jobs[i] and
    // dirs[i] are the same run. One failed run gives up the whole estimate.
    const auto codes = RunPool::run(jobs, setup.jobs > 0 ? setup.jobs : RunPool::cores(), nullptr);
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] != 0)
            throw std::runtime_error(fmt::format("a run from the save ended with exit {}: {}", codes[i],
                                                 ChildRun::lastLine(jobs[i].output)));

    const auto seeds = static_cast<size_t>(setup.seeds);
    double baseIncome = 0; // coins a minute, buying nothing
    // The mean over the seeds: over 15 minutes, two seeds earning 300 and 600 coins add 10 and 20,
    // so 30 coins a minute.
    for (size_t s = 0; s < seeds; ++s)
        baseIncome += readRun(dirs[s], "").earned / setup.run.minutes / static_cast<double>(seeds);
    std::vector<PaybackLine> lines;
    for (size_t c = 1; c < choices.size(); ++c) {
        PaybackLine line;
        line.offer = offers[c - 1];
        // At a price of 500 with 200 coins in hand and 30 coming in a minute, 300 are lacking and
        // the wait is 10 minutes. With no income the wait stays empty, which the table shows as
        // "never".
        const double lacking = line.offer.price - coins;
        const bool affordableNow = lacking <= 0;
        if (affordableNow)
            line.affordMinutes = 0.0;
        else if (baseIncome > 0)
            line.affordMinutes = lacking / baseIncome;
        std::vector<double> gains;
        for (size_t s = 0; s < seeds; ++s) {
            const Played without = readRun(dirs[s], "");
            const Played with = readRun(dirs[c * seeds + s], choices[c]);
            // A single seed that did not get to the purchase marks the whole line as not bought,
            // and it then gets no payback time.
            line.bought = line.bought && with.bought;
            // What is affordable now is bought at once and has all the minutes; the rest, those after its
            // purchase.
            const double after = affordableNow ? setup.run.minutes : setup.run.minutes - with.boughtAt / 60.0;
            // Bought 300 s into 15 minutes, an offer has 10 minutes left to work; earning 600
            // against 450 is then a gain of 15 a minute. A seed without the purchase, or with no
            // time after it, counts as 0 and avoids dividing by zero.
            gains.push_back(with.bought && after > 0 ? (with.earned - without.earned) / after : 0.0);
        }
        line.gain = Percentiles::of(gains);
        for (double g : gains)
            line.gainPerMinute += g / static_cast<double>(gains.size());
        // A price of 500 at a gain of 15 a minute is back after 33.3 minutes. A gain of zero or
        // less would give an infinite or negative time, so the field stays empty.
        if (line.bought && line.gainPerMinute > 0)
            line.paybackMinutes = line.offer.price / line.gainPerMinute;
        lines.push_back(line);
    }
    // The soonest return first: the wait to afford it, then the wait for it to pay back.
    const auto total = [](const PaybackLine& l) -> std::optional<double> {
        if (!l.paybackMinutes || !l.affordMinutes) return std::nullopt;
        return *l.affordMinutes + *l.paybackMinutes;
    };
    // Those that never pay back (or are not reached) after, the soonest affordable first.
    const auto key = [&](const PaybackLine& l) {
        // false sorts before true, so lines with a total come first. Affordable in 10 minutes and
        // paid back in 20 more (30) goes ahead of affordable now and paid back in 40. Infinity
        // stands in for a missing figure, so such lines tie and the stable sort keeps the offers'
        // order.
        const double never = std::numeric_limits<double>::infinity();
        return std::make_tuple(!total(l).has_value(), total(l).value_or(never),
                               l.affordMinutes.value_or(never));
    };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const PaybackLine& a, const PaybackLine& b) { return key(a) < key(b); });
    return lines;
}

std::string PaybackEstimate::table(const std::vector<PaybackLine>& lines, double minutes, int seeds) {
    const auto clock = [](double minutes) {
        // Rounded to whole seconds before it is split, so 1.999 minutes reads 0:02:00 and not
        // 0:01:60.
        const long s = std::lround(minutes * 60);
        return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    };
    std::string out =
        fmt::format("What each purchase earns over {:g} simulated minutes ({} seed{}), bought as soon as "
                    "it is affordable, against buying nothing:\n",
                    minutes, seeds, seeds == 1 ? "" : "s");
    // The rows below repeat these widths; change both together. A longer name is not cut but
    // pushes its row to the right.
    out += fmt::format("  {:<24} {:>8} {:>12} {:>30} {:>14}\n", "purchase", "price", "afford in",
                       "income gain/min (p10 to p90)", "payback after");
    for (const PaybackLine& l : lines) {
        const std::string gain =
            fmt::format("{:+.1f} ({:+.1f} to {:+.1f})", l.gainPerMinute, l.gain.p10, l.gain.p90);
        std::string payback = "never";
        // Asked first because a line that was not bought has no payback either and would otherwise
        // read "never".
        if (!l.bought)
            payback = "not bought";
        else if (l.paybackMinutes)
            payback = clock(*l.paybackMinutes);
        // The exact comparison with 0 works because estimate() stores a literal 0.0 for what is
        // affordable now.
        const std::string afford = !l.affordMinutes        ? "never"
                                   : *l.affordMinutes == 0 ? "now"
                                                           : clock(*l.affordMinutes);
        out += fmt::format("  {:<24} {:>8} {:>12} {:>30} {:>14}\n", l.offer.what,
                           ChartAxis::label(l.offer.price), afford, gain, payback);
    }
    if (lines.empty()) out += "  (the shop sells nothing more)\n";
    if (std::any_of(lines.begin(), lines.end(), [](const PaybackLine& l) { return !l.bought; }))
        out += fmt::format(
            "  not bought: not affordable within the {:g} minutes played; a longer --minutes gets "
            "there\n",
            minutes);
    return out;
}

} // namespace smithyard
