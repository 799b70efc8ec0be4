#include "engine/store/PrivateCopy.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

// A folder is made under this name, locked, and only then renamed to its PrivateCopy::kFolderPrefix name.
constexpr const char* kUnlockedPrefix = "smithyard-making-";
// A folder still under its first name is only taken as abandoned once it is this old: its owner may be
// between making it and locking it.
constexpr auto kUnlockedGrace = std::chrono::minutes(1);
// The copies of builds that took no lock; their checks take milliseconds.
constexpr const char* kUnlockedCopyPrefix = "smithyard-check-";
constexpr auto kUnlockedCopyGrace = std::chrono::hours(1);

// Returns the descriptor holding the lock, or -1 when another process holds it (or the folder is not ours).
int lockFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool olderThan(const fs::path& folder, fs::file_time_type::duration age) {
    std::error_code error;
    const auto written = fs::last_write_time(folder, error);
    return !error && fs::file_time_type::clock::now() - written > age;
}

// Whether a folder of that name may be abandoned: then its lock tells.
bool mayBeAbandoned(const fs::path& folder) {
    const auto name = folder.filename().string();
    if (startsWith(name, PrivateCopy::kFolderPrefix)) return true;
    if (startsWith(name, kUnlockedPrefix)) return olderThan(folder, kUnlockedGrace);
    return startsWith(name, kUnlockedCopyPrefix) && olderThan(folder, kUnlockedCopyGrace);
}

} // namespace

PrivateCopy::PrivateCopy(const fs::path& save) {
    makeFolder();
    try {
        copyFiles(save);
    } catch (...) {
        removeFolder();
        throw;
    }
}

PrivateCopy::~PrivateCopy() {
    removeFolder();
}

void PrivateCopy::removeFolder() {
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    folder_.clear();
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
}

void PrivateCopy::makeFolder() {
    const auto parent = fs::temp_directory_path();
    removeAbandoned(parent);
    std::string made = (parent / (std::string(kUnlockedPrefix) + "XXXXXX")).string();
    if (!mkdtemp(made.data())) throw std::runtime_error("no private folder for its copy");
    lockFd_ = lockFolder(made);
    const auto named = parent / (kFolderPrefix + made.substr(made.size() - 6));
    std::error_code error;
    if (lockFd_ >= 0) fs::rename(made, named, error);
    if (lockFd_ < 0 || error) {
        fs::remove_all(made, error);
        if (lockFd_ >= 0) close(lockFd_);
        lockFd_ = -1;
        throw std::runtime_error("no private folder for its copy");
    }
    folder_ = named;
}

void PrivateCopy::copyFiles(const fs::path& save) {
    file_ = folder_ / save.filename();
    for (const char* suffix : {"", "-wal", "-journal"}) {
        auto from = save, to = file_;
        from += suffix;
        to += suffix;
        std::error_code error;
        if (!fs::exists(from, error)) continue;
        if (!fs::copy_file(from, to, error)) {
            if (*suffix == '\0') return; // unreadable: whoever opens the real file names the reason
            throw std::runtime_error("the " + std::string(suffix + 1) +
                                     " beside it cannot be read: " + error.message());
        }
        if (*suffix == '\0') copied_ = true;
    }
}

int PrivateCopy::removeAbandoned(const fs::path& parent) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        if (!mayBeAbandoned(it->path())) continue;
        const int fd = lockFolder(it->path());
        if (fd < 0) continue;
        std::error_code ignored;
        if (fs::remove_all(it->path(), ignored) > 0) ++removed;
        close(fd);
    }
    return removed;
}

} // namespace engine
