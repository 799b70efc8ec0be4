#pragma once
// PurchaseWatcher: sees what the player bought from the shop's state after each frame (a purchase slot
// taken, the counter upgraded, a forger raised, an area unlocked), with the time and the price it had, in
// the greedy player's words. A session in the window and its headless replay have no scripted player to
// say what it bought; this tells both the same way.
#include "apps/smithyard/RunRecord.h"
#include "engine/core/Ref.h"
#include "game/economy/unlockAble.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace smithyard {

class PurchaseWatcher {
public:
    explicit PurchaseWatcher(engine::Scene& scene) : scene_(scene) {}
    void afterFrame();
    const std::vector<Purchase>& purchases() const { return purchases_; }

private:
    struct Offer {
        double price = 0;
        int level = 0; // a forger's or the counter's level; 1 for a slot once taken
    };
    struct Area {
        engine::Ref<game::unlockAble> area;
        std::string name;
        double price = 0;
    };
    void watchSlots();
    void watchCounterUpgrade();
    void watchForgers();
    void watchUnlockables();
    void bought(const std::string& what, double price);

    engine::Scene& scene_;
    std::map<std::string, Offer> seen_; // what each thing offered on the last frame
    std::vector<Area> unlockables_;
    std::vector<Purchase> purchases_;
};

} // namespace smithyard
