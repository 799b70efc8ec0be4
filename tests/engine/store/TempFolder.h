/*
 * Creates a uniquely named directory under the system's temporary path and deletes it with its
 * contents when the object goes out of scope.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::test {

// A fresh folder per test, removed afterwards, so save files never leak between tests.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "smithyard-store-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so path_ is taken from pattern only after
        // the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner rights come back first, since a test may have removed them and remove_all needs
        // them; errors are dropped because a destructor must not throw.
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

} // namespace engine::test
