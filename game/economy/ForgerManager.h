#pragma once
// A forger station: levels bought for coins, each raising the shop's coin multiplier by a row; the objects
// of its unlock table come out of crates as their levels are reached. Its level is kept under `keyid`.
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/ItemUnlockData.h"
#include "game/economy/upgradeDataClass.h"

#include <string>
#include <vector>

namespace game {

class Item;
class BoxCrate;

class ForgerManager : public engine::Component {
    ENGINE_COMPONENT(ForgerManager)
public:
    int currentLevel = 0;
    std::vector<ItemUnlockData> forgerUnlockAt;
    std::vector<upgradeDataClass> Pricing;
    engine::Ref<engine::Text> pricetxt;
    engine::Ref<engine::Text> lvltext;
    engine::Ref<engine::Text> IncomeText;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> updatebtnui;
    engine::Ref<engine::SceneObject> UpgradeUi;
    engine::Ref<engine::SceneObject> UpgradeiconMarker;
    engine::Ref<engine::SceneObject> UpgradeAvailbaleMarker;
    engine::Ref<engine::SceneObject> secondObject;
    engine::Ref<engine::SceneObject> BoxCrate; // the crate template, named as the scene knows it
    engine::SceneEvent OnUpdateEvent;
    engine::Ref<Item> item;
    bool isMaxed = false;
    std::string keyid = "FFO01";
    bool onClickedHere = false;

    void onStart() override;
    void onUpdate() override;
    void onTap() override;

    void UnlockForger();
    int GetCurrentLevel() const;
    int GetCurrentPrice() const;
    bool canTransact() const;
    // A tap on the station or a click on its marker.
    void ToggleUpgradePanel();

    // The highest level: the index of the last price entry.
    int maxLevel() const;

    static void reflect(engine::Reflect<ForgerManager>& r);

private:
    void createMarker();
    void dropOpeningCrateIfNew();
    void loadLevel();
    void showReachedObjects();
    void revealUnlockOfLevel(int level);
    game::BoxCrate* dropCrateAt(const engine::SceneObject& at);

    void placeMarker(engine::SceneObject* marker);
    void refreshIncome();
    void refreshPrice();
    void closePanelOnOutsideTap();
};

} // namespace game
