#pragma once
// Screenshot: what the window shows, bars included, read back from the frame just drawn and written as
// a PNG. Throws ScreenshotError when the file cannot be written.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace front {

class ScreenshotError : public std::runtime_error {
public:
    explicit ScreenshotError(const std::string& what) : std::runtime_error(what) {}
};

class Screenshot {
public:
    // Reads the back buffer of the current context (call after drawing, before the swap).
    static void write(const std::filesystem::path& file, int drawableWidth, int drawableHeight);
};

} // namespace front
