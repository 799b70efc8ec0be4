#pragma once

#include <filesystem>

namespace engine {

// An exclusive lock on a file for as long as this lives, taken without waiting: a second copy of the game
// that opens the same save is told at once instead of playing it too. It is a whole-file flock, which does
// not meddle with the byte-range locks SQLite takes on the same file; and it must be released only after
// SQLite has closed the file, because closing any descriptor of a file drops the process's byte-range
// locks on it.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result { Locked, HeldElsewhere, Unopenable };
    Result lock(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

} // namespace engine
