#pragma once
// SweepFolder: the folder a sweep writes (`--out`). A new or empty folder is made ready; one that holds the
// same sweep is kept for `--resume` (only its results are removed, to be written again) or cleared to play
// it all again; one that holds another sweep, or files that are no sweep's, is refused with what differs,
// unless `--force`, which clears it first. A sweep that has written all its files last writes
// finished.json, the mark the merge looks for.
#include "apps/smithyard/balance/SweepPlan.h"

#include <filesystem>
#include <stdexcept>

namespace smithyard {

class SweepFolderError : public std::runtime_error {
public:
    SweepFolderError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code; // the exit code
};

class SweepFolder {
public:
    static constexpr const char* kPlan = "sweep.json";
    static constexpr const char* kFinished = "finished.json";
    enum class Reuse { Refuse, Resume, Force };

    // Throws SweepFolderError. Returns true when the folder held this sweep and it is resumed.
    static bool prepare(const std::filesystem::path& out, const SweepPlan& plan, Reuse reuse);
    static void markFinished(const std::filesystem::path& out, uint64_t runs);
    // The files a finished sweep has besides its runs, removed before a resume writes them again.
    static void removeResults(const std::filesystem::path& out);

private:
    static void clear(const std::filesystem::path& out);
};

} // namespace smithyard
