#include "apps/smithyard/session/ContentLocator.h"

namespace smithyard {

std::filesystem::path ContentLocator::defaultShop() {
    const std::filesystem::path local = "content/shop.json";
    if (std::filesystem::exists(local)) return local;
#ifdef SMITHYARD_SOURCE_DIR
    return std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
#else
    return local;
#endif
}

} // namespace smithyard
