#pragma once
// ContentLocator: where the shop's content is found when the command line names none. This is the one
// place that knows it: every command takes its default `--scene` from here.
#include <filesystem>

namespace smithyard {

class ContentLocator {
public:
    // content/shop.json under the working directory, else beside the source tree the program was built from.
    static std::filesystem::path defaultShop();
};

} // namespace smithyard
