#pragma once
// FrontError: the window, its OpenGL context, its font or its audio could not be had. The app reports it
// in one line and exits with the window's own exit code; the save is never touched by then.
#include <stdexcept>
#include <string>

namespace front {

class FrontError : public std::runtime_error {
public:
    explicit FrontError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace front
