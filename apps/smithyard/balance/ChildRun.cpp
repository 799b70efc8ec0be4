/*
 * Translates a run's options back into the command line that yields them, and reads the end of a
 * child's output file. job() pairs the arguments with that file for the pool; lastLine() can read
 * it once the child has ended.
 */
#include "apps/smithyard/balance/ChildRun.h"

#include "engine/util/DateTime.h"

#include <fmt/format.h>

#include <fstream>

namespace smithyard {

std::vector<std::string> ChildRun::arguments(const RunOptions& o, const std::string& program) {
    std::vector<std::string> args = {program,  "run",           "--scene", o.scene.string(),
                                     "--save", o.save.string(), "--seed",  std::to_string(o.seed)};
    // Each option and its value are separate arguments, so a path with spaces needs no quoting.
    const auto add = [&args](std::initializer_list<std::string> more) { args.insert(args.end(), more); };
    if (o.replay)
        add({"--replay", o.replay->string()}); // which plays its own steps at its own rate
    else
        add({"--minutes", fmt::format("{}", o.minutes), "--persona", personaName(o.persona), "--frame-rate",
             fmt::format("{}", o.frameRate)});
    if (o.buy) add({"--buy", *o.buy});
    if (o.clockStart != SessionOptions::kDefaultClockStart)
        add({"--clock", engine::DateTime::fromEpochSeconds(o.clockStart).format("yyyy-MM-ddTHH:mm:ss")});
    if (o.speed > 0) add({"--speed", fmt::format("{}", o.speed)});
    if (o.reportDir) add({"--report", o.reportDir->string()});
    if (o.briefReport) add({"--brief-report"});
    if (o.logFile) add({"--log", o.logFile->string()});
    if (o.quiet) add({"--quiet"});
    if (o.failOnStall) add({"--fail-on-stall"});
    // Order is kept, so if two overrides set the same thing the child meets them in the parent's
    // order.
    for (const Override& s : o.overrides)
        add({"--set", s.text});
    return args;
}

RunPool::Job ChildRun::job(const RunOptions& options, const std::string& program,
                           const std::filesystem::path& output) {
    return {arguments(options, program.empty() ? RunPool::self() : program), output};
}

std::string ChildRun::lastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    // A file that cannot be opened fails the first read, and the result is then empty.
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

} // namespace smithyard
