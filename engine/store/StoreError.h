#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// A save file that cannot be used, or a save that could not be written. The message names the file and
// the problem; the file itself has been left as it was.
class StoreError : public std::runtime_error {
public:
    StoreError(std::string path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace engine
