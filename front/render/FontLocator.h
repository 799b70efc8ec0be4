#pragma once
// FontLocator: finds the game's font file at run time: fontconfig's answer first, then the Debian path.
#include <filesystem>
#include <optional>
#include <string>

namespace front {

class FontLocator {
public:
    // The file of a DejaVu face such as "DejaVu Sans:bold" (file "DejaVuSans-Bold.ttf"); throws
    // FrontError naming the font and the places looked in when it is nowhere.
    static std::filesystem::path find(const std::string& family, const std::string& fileName);

private:
    static std::optional<std::filesystem::path> askFontconfig(const std::string& family,
                                                              const std::string& fileName);
};

} // namespace front
