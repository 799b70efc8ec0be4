#pragma once

#include <filesystem>

namespace engine {

// A copy of a save file and of the log or journal beside it, in a folder of its own, so that the save can
// be opened and checked without a single byte of the real file changing (opening a database replays what
// lies beside it into it).
//
// Nothing outlives its owner: the folder is removed when the copy is destroyed, and one left behind by a
// killed process is removed by the next copy made by any process. Each folder is held under a lock for as
// long as its owner lives; a folder whose lock can be taken has no owner any more. A folder is locked
// before it gets the name that the clean-up looks for, so a folder just being made is never taken for
// an abandoned one. Builds from before these locks named their copies otherwise and never locked them: one
// of those is only removed once it is an hour old, since it may belong to such a build still checking.
class PrivateCopy {
public:
    // Throws std::runtime_error when there is no folder to copy into, or when a log or journal beside the
    // save exists but cannot be read. A save that cannot be read is not copied (see copied()).
    explicit PrivateCopy(const std::filesystem::path& save);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // The copy of the save, named like it, with its log or journal beside it.
    const std::filesystem::path& file() const { return file_; }
    bool copied() const { return copied_; }

    // Removes the folders that killed processes left in `parent`; returns how many.
    static int removeAbandoned(const std::filesystem::path& parent);
    static constexpr const char* kFolderPrefix = "smithyard-copy-";

private:
    void makeFolder();
    void copyFiles(const std::filesystem::path& save);
    void removeFolder();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    int lockFd_ = -1;
    bool copied_ = false;
};

} // namespace engine
