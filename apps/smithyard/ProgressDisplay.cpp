/*
 * Shows how a run is going and prints its closing summary. On a terminal one line is redrawn in
 * place, paced by wall time; into a file or pipe a new line is written per simulated minute.
 * Callers can ask due() whether a row is wanted before passing it to show(), and finish() comes
 * last. Quiet mode drops the progress but keeps the summary.
 */
#include "apps/smithyard/ProgressDisplay.h"

#include <fmt/format.h>

#include <iostream>
#include <unistd.h>

namespace smithyard {

// Redrawing needs both: the stream must be std::cout itself, and standard output must be a
// terminal.
ProgressDisplay::ProgressDisplay(std::ostream& out, bool quiet, double totalSeconds)
    : out_(out), quiet_(quiet), terminal_(&out == &std::cout && isatty(STDOUT_FILENO)),
      totalSeconds_(totalSeconds) {}

// Fractions of a second are cut off, not rounded: 3725.9 gives 1:02:05.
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

// On a terminal this is true every time, since the wall clock is not known here; show() does the
// limiting. The small tolerance keeps a time that sums to just under the minute from missing its
// mark.
bool ProgressDisplay::due(double simulatedSeconds) const {
    return !quiet_ && (terminal_ || simulatedSeconds + 1e-6 >= nextSimulated_);
}

void ProgressDisplay::show(const TimelineRow& now, double wallSeconds) {
    if (quiet_) return;
    if (terminal_) {
        if (wallSeconds < nextWall_) return;
        nextWall_ = wallSeconds + 0.25;
        out_ << "\r" << progressLine(now, totalSeconds_) << std::flush;
        drewLine_ = true;
    } else if (now.time + 1e-6 >= nextSimulated_) {
        // Moves from mark to mark, not from the current time, so a row at 60.4 does not push the
        // next one past 120.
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
    out += s.interrupted ? "Run interrupted; progress saved.\n" : "Run finished; progress saved.\n";
    row("simulated", fmt::format("{} ({:.0f} s)", clock(s.simulatedSeconds), s.simulatedSeconds));
    row("wall", fmt::format("{:.2f} s ({:.0f}x real time)", s.wallSeconds, s.speedRatio()));
    row("coins", fmt::format("{:.0f} (earned {:.0f}, spent {:.0f})", s.coins, s.coinsEarned, s.coinsSpent));
    row("customers served", fmt::format("{} ({} with a potion)", s.customersServed, s.potionCustomers));
    row("swords", fmt::format("{} cast, {} repaired", s.swordsCast, s.swordsRepaired));
    row("staff", fmt::format("{} clerks, {} cash takers", s.clerks, s.cashTakers));
    row("multiplier", fmt::format("{:g}", s.coinMultiplier));
    row("counters open", fmt::format("{}", s.countersOpen));
    std::string levels;
    for (const auto& [key, level] : s.forgerLevels)
        levels += fmt::format("{}{}={}", levels.empty() ? "" : ", ", key, level);
    row("forger levels", levels.empty() ? "-" : levels);
    std::string unlocked;
    for (const auto& name : s.unlocked)
        unlocked += (unlocked.empty() ? "" : ", ") + name;
    row("unlocked", unlocked.empty() ? "-" : unlocked);
    row("purchases", fmt::format("{}", r.purchases.size()));
    return out;
}

void ProgressDisplay::finish(const RunRecord& record) {
    // The redrawn line has no line end of its own; without this the summary would start on the
    // same line.
    if (drewLine_) out_ << "\n";
    out_ << summaryTable(record) << std::flush;
}

} // namespace smithyard
