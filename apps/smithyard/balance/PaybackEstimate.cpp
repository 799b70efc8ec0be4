#include "apps/smithyard/balance/PaybackEstimate.h"

#include "apps/smithyard/balance/ChildRun.h"
#include "apps/smithyard/balance/RunPool.h"
#include "apps/smithyard/report/ChartAxis.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

struct Played {
    double earned = 0;
    bool bought = false;
};

Played readRun(const fs::path& dir, const std::string& what) {
    std::ifstream in(dir / "summary.json");
    if (!in) throw std::runtime_error("the run in \"" + dir.string() + "\" left no summary");
    const auto summary = nlohmann::json::parse(in);
    Played p;
    p.earned = summary.at("coins_earned").get<double>();
    for (const auto& purchase : summary.at("purchases"))
        if (purchase.at("what") == what) p.bought = true;
    return p;
}

// One run from a copy of the save: the tapper opening crates and buying `choice` (or nothing) at once.
RunOptions runFrom(const PaybackSetup& setup, const fs::path& dir, uint64_t seed, const std::string& choice) {
    RunOptions run = setup.run;
    run.save = dir / "save.sqlite";
    run.seed = seed;
    run.persona = PersonaKind::Tapper;
    run.buy = choice.empty() ? std::string("nothing") : choice;
    run.reportDir = dir;
    run.logFile.reset();
    run.replay.reset();
    run.speed = 0;
    run.quiet = true;
    run.failOnStall = false;
    return run;
}

} // namespace

std::vector<PaybackLine> PaybackEstimate::estimate(const PaybackSetup& setup,
                                                   const std::vector<PaybackOffer>& offers) {
    // Choice 0 buys nothing: the baseline every offer is compared with.
    std::vector<std::string> choices = {""};
    for (const PaybackOffer& o : offers)
        choices.push_back(o.what);
    std::vector<RunPool::Job> jobs;
    std::vector<fs::path> dirs;
    std::error_code ec;
    for (size_t c = 0; c < choices.size(); ++c) {
        for (int s = 0; s < setup.seeds; ++s) {
            const uint64_t seed = setup.firstSeed + static_cast<uint64_t>(s);
            const fs::path dir = setup.work / fmt::format("choice-{}", c) / fmt::format("seed-{}", seed);
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            fs::copy_file(setup.run.save, dir / "save.sqlite", fs::copy_options::overwrite_existing, ec);
            if (ec)
                throw std::runtime_error("the save cannot be copied to \"" + dir.string() +
                                         "\": " + ec.message());
            jobs.push_back(
                ChildRun::job(runFrom(setup, dir, seed, choices[c]), setup.program, dir / "run.log"));
            dirs.push_back(dir);
        }
    }
    const auto codes = RunPool::run(jobs, setup.jobs > 0 ? setup.jobs : RunPool::cores(), nullptr);
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] != 0)
            throw std::runtime_error(fmt::format("a run from the save ended with exit {}: {}", codes[i],
                                                 ChildRun::lastLine(jobs[i].output)));

    const auto seeds = static_cast<size_t>(setup.seeds);
    std::vector<PaybackLine> lines;
    for (size_t c = 1; c < choices.size(); ++c) {
        PaybackLine line;
        line.offer = offers[c - 1];
        std::vector<double> gains;
        for (size_t s = 0; s < seeds; ++s) {
            const Played without = readRun(dirs[s], "");
            const Played with = readRun(dirs[c * seeds + s], choices[c]);
            line.bought = line.bought && with.bought;
            gains.push_back((with.earned - without.earned) / setup.run.minutes);
        }
        line.gain = Percentiles::of(gains);
        for (double g : gains)
            line.gainPerMinute += g / static_cast<double>(gains.size());
        if (line.bought && line.gainPerMinute > 0)
            line.paybackMinutes = line.offer.price / line.gainPerMinute;
        lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const PaybackLine& a, const PaybackLine& b) {
        if (a.paybackMinutes.has_value() != b.paybackMinutes.has_value()) return a.paybackMinutes.has_value();
        return a.paybackMinutes && *a.paybackMinutes < *b.paybackMinutes;
    });
    return lines;
}

std::string PaybackEstimate::table(const std::vector<PaybackLine>& lines, double minutes, int seeds) {
    std::string out =
        fmt::format("What each purchase affordable now earns over {:g} simulated minutes ({} seed{}), "
                    "against buying nothing:\n",
                    minutes, seeds, seeds == 1 ? "" : "s");
    out += fmt::format("  {:<24} {:>8} {:>30} {:>14}\n", "purchase", "price", "income gain/min (p10 to p90)",
                       "payback");
    for (const PaybackLine& l : lines) {
        const std::string gain =
            fmt::format("{:+.1f} ({:+.1f} to {:+.1f})", l.gainPerMinute, l.gain.p10, l.gain.p90);
        std::string payback = "never";
        if (!l.bought)
            payback = "not bought";
        else if (l.paybackMinutes) {
            const long s = std::lround(*l.paybackMinutes * 60);
            payback = fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
        }
        out += fmt::format("  {:<24} {:>8} {:>30} {:>14}\n", l.offer.what, ChartAxis::label(l.offer.price),
                           gain, payback);
    }
    if (lines.empty()) out += "  (nothing is affordable now)\n";
    return out;
}

} // namespace smithyard
