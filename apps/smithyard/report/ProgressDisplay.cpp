/*
 * Prints how a run is going and a table at its end. show() keeps one of two paces: on a terminal
 * it redraws a line in place by wall time, elsewhere it adds a line for each simulated minute.
 * finish() ends a drawn line before it prints the table. The text itself is built by static
 * functions that do not touch the stream.
 */
#include "apps/smithyard/report/ProgressDisplay.h"

#include "apps/smithyard/report/ChartAxis.h"
#include "apps/smithyard/report/StallWatch.h"
#include "apps/smithyard/shop/ReadableName.h"

#include <fmt/format.h>

#include <cmath>

#include <iostream>
#include <unistd.h>

namespace smithyard {

// Only std::cout can count as a terminal; another stream gets the plain lines.
ProgressDisplay::ProgressDisplay(std::ostream& out, bool quiet, double totalSeconds)
    : out_(out), quiet_(quiet), terminal_(&out == &std::cout && isatty(STDOUT_FILENO)),
      totalSeconds_(totalSeconds) {}

// Whole seconds, cut and not rounded: 3725.9 gives 1:02:05.
static std::string clock(double seconds) {
    const long s = static_cast<long>(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::string ProgressDisplay::progressLine(const TimelineRow& now, double totalSeconds) {
    return fmt::format(
        "{} / {}  coins {:>9.0f}  income {:>7.0f}/min  clerks {:>2}  multiplier {:>5g}  served {:>5}",
        clock(now.time), clock(totalSeconds), now.coins, now.incomePerMinute, now.clerks, now.multiplier,
        now.customersServed);
}

bool ProgressDisplay::due(double simulatedSeconds) const {
    // On a terminal the pace goes by wall time, which is not known here, so the answer is yes and
    // show() decides. The small margin lets a sum of frame times just under 60 count as 60.
    return !quiet_ && (terminal_ || simulatedSeconds + 1e-6 >= nextSimulated_);
}

void ProgressDisplay::show(const TimelineRow& now, double wallSeconds) {
    if (quiet_) return;
    if (terminal_) {
        if (wallSeconds < nextWall_) return;
        nextWall_ = wallSeconds + 0.25;
        out_ << "\r" << progressLine(now, totalSeconds_) << std::flush;
        // The drawn line has no newline yet; this tells finish() to add one.
        drewLine_ = true;
    } else if (now.time + 1e-6 >= nextSimulated_) {
        // Counted from the last mark and not from now.time, so lateness does not build up: a line
        // printed at 60.4 still leaves the next one due at 120.
        nextSimulated_ += 60;
        out_ << progressLine(now, totalSeconds_) << "\n";
    }
}

std::string ProgressDisplay::summaryTable(const RunRecord& r) {
    const RunSummary& s = r.summary;
    std::string out;
    auto row = [&](const char* name, const std::string& value) {
        out += fmt::format("  {:<18} {}\n", name, value);
    };
    const std::string start = s.inputs.continued ? "Continued the save; " : "Fresh shop; ";
    // "progress saved" only when it was: a last save that failed leaves the file as the last one that got
    // through.
    const std::string saved =
        s.saveFault.empty()
            ? "progress saved.\n"
            : "but the progress could not be saved (the file holds the last complete save).\n";
    // A fault is told before an interruption, and its text leaves out `saved`, which speaks of the
    // last save at the end of the run.
    out += start + (!s.fault.empty() ? "run stopped by a fault, the save as the game last wrote it.\n"
                    : s.interrupted  ? "run interrupted, " + saved
                                     : "run finished, " + saved);
    row("simulated", fmt::format("{} ({:.0f} s)", clock(s.simulatedSeconds), s.simulatedSeconds));
    row("wall", fmt::format("{:.2f} s ({:.0f}x real time)", s.wallSeconds, s.speedRatio()));
    // The balance is rounded down, so 99.7 shows as 99 and not as a coin the shop does not have
    // yet; the totals go to the nearest coin.
    row("coins",
        fmt::format("{} (earned {}, spent {})", ChartAxis::label(std::floor(s.coins)),
                    ChartAxis::label(std::round(s.coinsEarned)), ChartAxis::label(std::round(s.coinsSpent))));
    row("customers served", fmt::format("{} ({} with a potion)", s.customersServed, s.potionCustomers));
    row("swords", fmt::format("{} cast, {} repaired", s.swordsCast, s.swordsRepaired));
    row("staff",
        ReadableName::counted(s.clerks, "clerk") + ", " + ReadableName::counted(s.cashTakers, "cash taker"));
    // Rounded to hundredths first, so 1.2345 shows as 1.23, while 1.5 stays 1.5 without trailing
    // zeros.
    row("multiplier", fmt::format("{:g}", std::round(s.coinMultiplier * 100) / 100));
    row("counters open", fmt::format("{}", s.countersOpen));
    std::string forges;
    for (const auto& [name, level] : s.forgeLevels)
        forges += fmt::format("{}{} {}", forges.empty() ? "" : ", ", name, level);
    row("forges", forges.empty() ? "-" : forges);
    std::string unlocked;
    for (const auto& name : s.unlocked)
        unlocked += (unlocked.empty() ? "" : ", ") + ReadableName::words(name);
    row("unlocked", unlocked.empty() ? "-" : unlocked);
    row("purchases", fmt::format("{}", r.purchases.size()));
    std::string reached, line;
    for (const Milestone& m : s.milestones) {
        if (m.time < 0.5) continue; // there from the start
        const std::string item = fmt::format("{} {}", ReadableName::words(m.name), clock(m.time));
        // A full line moves to `reached` before the item is added, so an item is never split; one
        // longer than 80 characters gets a line of its own.
        if (!line.empty() && line.size() + item.size() > 80) {
            // 21 is the width of what row() puts before a value: two spaces, the name padded to 18
            // and one space. Wrapped lines then start under the first.
            reached += line + ",\n" + std::string(21, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The last line is still in `line`, which is empty only when no milestone came after the
    // start.
    if (!line.empty()) row("milestones", reached + line);
    if (s.stall) row("stall", StallWatch::describe(*s.stall));
    return out;
}

void ProgressDisplay::finish(const RunRecord& record) {
    if (drewLine_) out_ << "\n";
    out_ << summaryTable(record) << std::flush;
}

} // namespace smithyard
