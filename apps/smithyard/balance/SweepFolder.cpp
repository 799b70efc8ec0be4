/*
 * Decides what becomes of the folder a sweep is to write into, and marks it once the sweep is
 * over. The checks in prepare run from the plainest case to the one that needs the old plan read,
 * and nothing is removed until they have settled it. Failures leave as SweepFolderError, with
 * kExitUsage when the folder may not be used as asked and kExitReport when the file system
 * refuses.
 */
#include "apps/smithyard/balance/SweepFolder.h"

#include "apps/smithyard/report/ReportWriter.h"
#include "apps/smithyard/session/ExitCodes.h"

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace smithyard {

namespace {

// The finished mark stands first, so it is the first to go when the results are removed.
const char* const kResults[] = {SweepFolder::kFinished, "sweep.csv", "percentiles.csv", "bands.svg",
                                "time-use.csv"};

bool emptyFolder(const fs::path& out) {
    std::error_code ec;
    return fs::is_empty(out, ec) && !ec;
}

} // namespace

void SweepFolder::clear(const fs::path& out) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        fs::remove_all(entry.path(), ec);
        if (ec)
            throw SweepFolderError(kExitReport, fmt::format("\"{}\" cannot be cleared: {}",
                                                            entry.path().string(), ec.message()));
    }
    // A folder that cannot be opened gives no entries, so its error shows only after the loop.
    if (ec)
        throw SweepFolderError(kExitReport,
                               fmt::format("\"{}\" cannot be read: {}", out.string(), ec.message()));
}

void SweepFolder::removeResults(const fs::path& out) {
    std::error_code ec;
    for (const char* file : kResults)
        fs::remove(out / file, ec);
}

bool SweepFolder::prepare(const fs::path& out, const SweepPlan& plan, Reuse reuse) {
    std::error_code ec;
    // The link itself is looked at, so one that points nowhere counts as there and is refused as
    // no folder.
    const auto status = fs::symlink_status(out, ec);
    if (fs::exists(status) && !fs::is_directory(fs::status(out, ec)))
        throw SweepFolderError(kExitUsage, fmt::format("--out \"{}\" is not a folder", out.string()));
    if (!fs::exists(status) || emptyFolder(out)) {
        fs::create_directories(out, ec);
        if (ec || !fs::is_directory(out))
            throw SweepFolderError(kExitReport, fmt::format("\"{}\" cannot be made{}", out.string(),
                                                            ec ? ": " + ec.message() : ""));
        return false;
    }
    // Force comes before the old plan is read, so an unreadable sweep.json does not stop it.
    if (reuse == Reuse::Force) {
        clear(out);
        return false;
    }
    std::optional<std::string> difference;
    try {
        // The shard counts here: shard 2/3 cannot go on in the folder of shard 1/3.
        difference = SweepPlan::load(out / kPlan).differenceFrom(plan, true, "in the folder", "asked");
        if (difference) *difference = "it holds another sweep (" + *difference + ")";
    } catch (const SweepPlanError& e) {
        difference = std::string("it holds files that are not a sweep's (") + e.what() + ")";
    }
    if (difference) {
        throw SweepFolderError(kExitUsage,
                               fmt::format("--out \"{}\": {}; choose another folder, or --force to clear it",
                                           out.string(), *difference));
    }
    if (reuse == Reuse::Resume) {
        removeResults(out);
        return true;
    }
    clear(out); // the same sweep again, from the start
    return false;
}

void SweepFolder::markFinished(const fs::path& out, uint64_t runs) {
    ReportWriter::writeFile(out / kFinished, fmt::format("{{\"runs\": {}}}\n", runs));
}

} // namespace smithyard
