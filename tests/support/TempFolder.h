#pragma once
// TempFolder: a fresh folder of its own under the temporary directory for one test, removed with
// everything in it (even when the test took away its own rights to it) when the test is done, so no file
// leaks from one test into another, nor between tests that run at the same time.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

class TempFolder {
public:
    // "smithyard-<what>-XXXXXX": the name says which test left it, should one survive a crash.
    explicit TempFolder(const std::string& what = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("smithyard-" + what + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
