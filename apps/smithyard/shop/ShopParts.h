#pragma once
// ShopParts: the parts of the running shop that the presentation looks for, found through the game's own
// links (so whatever the content names them): the Shop panel is the panel of the game manager's slots,
// hidden or not.
namespace game {
class UpdateManager;
}

namespace smithyard {

class ShopParts {
public:
    static game::UpdateManager* shopPanel(); // none before the game manager has its slots
};

} // namespace smithyard
