/*
 * Shows one bar text in two ways: drawn over itself with a carriage return on a terminal, or as
 * separate lines elsewhere. finish() belongs after the last show(), to end the redrawn line.
 */
#include "apps/smithyard/balance/ProgressBar.h"

#include <fmt/format.h>

#include <iostream>
#include <unistd.h>

namespace smithyard {

ProgressBar::ProgressBar(std::ostream& out, bool quiet, std::string what)
    : out_(out), quiet_(quiet), terminal_(&out == &std::cout && isatty(STDOUT_FILENO)),
      what_(std::move(what)) {}

std::string ProgressBar::bar(size_t done, size_t total, double wallSeconds, const std::string& what) {
    constexpr size_t kWidth = 30;
    // 7 of 20 fill 7 * 30 / 20 = 10 places. done must not exceed total, or the unsigned kWidth -
    // filled wraps.
    const size_t filled = total ? done * kWidth / total : kWidth;
    return fmt::format("[{}{}] {}/{} {}  {:.0f} s", std::string(filled, '#'),
                       std::string(kWidth - filled, '.'), done, total, what, wallSeconds);
}

void ProgressBar::show(size_t done, size_t total, double wallSeconds) {
    if (quiet_) return;
    if (terminal_) {
        out_ << "\r" << bar(done, total, wallSeconds, what_) << std::flush;
        drew_ = true;
        return;
    }
    const size_t tenth = total ? done * 10 / total : 10;
    // With 25 runs the first line comes at 3 done, as 30 / 25 is the first to reach 1.
    if (tenth > lastTenth_ || done == total) {
        lastTenth_ = tenth;
        out_ << bar(done, total, wallSeconds, what_) << "\n" << std::flush;
    }
}

void ProgressBar::finish() {
    if (drew_) out_ << "\n";
    drew_ = false;
}

} // namespace smithyard
