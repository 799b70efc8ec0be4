#pragma once
// PurchaseWatcher: sees what the player bought from the shop's state after each frame (a purchase slot
// taken, the counter upgraded, a forger raised, an area unlocked), with the time and the price it had, in
// the greedy player's words. A session in the window and its headless replay have no scripted player to
// say what it bought; this tells both the same way.
// Which slots, forgers and areas there are changes only with the scene's structure, so they are looked up
// again only then; each frame reads their prices and levels alone.
#include "apps/smithyard/report/RunRecord.h"
#include "engine/core/Ref.h"
#include "game/economy/unlockAble.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine
namespace game {
class ForgerManager;
class Slot;
class UpdateManager;
} // namespace game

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
    // One thing on offer as last looked up, and where its last sight is kept (null until first seen).
    template <class T> struct Watched {
        T* thing = nullptr;
        std::string what;
        Offer* seen = nullptr;
    };
    struct Area {
        engine::Ref<game::unlockAble> area;
        std::string name;
        double price = 0;
    };
    void lookUpAgainIfChanged();
    void lookUpSlots();
    bool panelItemsChanged() const;
    void watchSlots();
    void watchCounterUpgrade();
    void watchForgers();
    void watchUnlockables();
    void noticeNewUnlockables();
    bool firstSight(const std::string& what, Offer*& seen, const Offer& now);
    void bought(const std::string& what, double price);

    engine::Scene& scene_;
    std::map<std::string, Offer> seen_; // what each thing offered on the last frame
    bool lookedUp_ = false;
    uint64_t structureVersion_ = 0;
    engine::Ref<game::UpdateManager> panel_;
    std::vector<const engine::SceneObject*> panelItems_; // the panel's items when its slots were looked up
    std::vector<Watched<const game::Slot>> slots_;
    std::vector<Watched<game::ForgerManager>> forgers_;
    Offer* counterSeen_ = nullptr;
    std::vector<Area> unlockables_;
    std::vector<Purchase> purchases_;
};

} // namespace smithyard
