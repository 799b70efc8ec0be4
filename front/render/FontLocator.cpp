/*
 * Finds a font file on disk: fontconfig's fc-match is asked first, then the Debian font directory
 * is tried, and a FrontError is thrown when neither has the file.
 */
#include "front/render/FontLocator.h"

#include "front/FrontError.h"

#include <array>
#include <cstdio>

namespace front {

namespace {
const char* kDebianFonts = "/usr/share/fonts/truetype/dejavu";
}

std::optional<std::filesystem::path> FontLocator::askFontconfig(const std::string& family,
                                                                const std::string& fileName) {
    const std::string command = "fc-match -f '%{file}' '" + family + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string answer;
    std::array<char, 512> chunk{};
    // Each read returns at most 511 characters, so a longer path is put together from pieces.
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe))
        answer += chunk.data();
    pclose(pipe);
    // fontconfig answers with its best substitute when the face is missing; only the face itself will do.
    const std::filesystem::path path(answer);
    // With an error code the file check answers false on failure instead of throwing.
    std::error_code ec;
    // An empty answer, as when fc-match is not installed, does not match the file name and ends
    // here too.
    if (path.filename() != fileName || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

std::filesystem::path FontLocator::find(const std::string& family, const std::string& fileName) {
    if (auto found = askFontconfig(family, fileName)) return *found;
    const std::filesystem::path debian = std::filesystem::path(kDebianFonts) / fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(debian, ec)) return debian;
    throw FrontError("the font \"" + family + "\" (" + fileName +
                     ") is not installed: fontconfig does not know it and " + debian.string() +
                     " is missing (Debian package fonts-dejavu-core)");
}

} // namespace front
