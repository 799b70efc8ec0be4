#pragma once
// The one error that bad content raises: it names the JSON place and what is wrong there.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& place, const std::string& problem)
        : std::runtime_error(place.empty() ? problem : place + ": " + problem), place_(place),
          problem_(problem) {}
    const std::string& place() const { return place_; }
    const std::string& problem() const { return problem_; }

private:
    std::string place_;
    std::string problem_;
};

} // namespace engine
