#include "apps/smithyard/window/ShopFront.h"

#include "engine/core/SceneObject.h"
#include "front/window/PlayLoop.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"

namespace smithyard {

ShopFront::ShopFront(engine::Scene& scene, std::ostream& warnings)
    : sound_(scene, soundCues(), warnings), overlay_(&ShopFront::balance) {}

void ShopFront::addTo(front::PlayLoop& loop) {
    loop.addLayer(overlay_);
    loop.addLayer(sound_);
}

std::optional<double> ShopFront::balance() {
    const auto bank = game::BankManager::instance;
    if (!bank || !bank->currency.UpdateUI) return std::nullopt;
    return bank->GetCurrentCoins();
}

// A customer paying raises the bank's balance, a purchase lowers it; an anvil's hammer strikes on "hit",
// a casting machine's press comes down on "toStamp"; a crate opens when tapped.
front::SoundCueTable ShopFront::soundCues() {
    front::SoundCueTable table;
    table.balance = &ShopFront::balance;
    table.triggers = {{"hit", front::Sound::Hammer}, {"toStamp", front::Sound::Press}};
    table.tapped = [](const engine::SceneObject& object) -> std::optional<front::Sound> {
        const auto* crate = object.getComponent<game::BoxCrate>();
        if (crate && crate->opened()) return front::Sound::Pop;
        return std::nullopt;
    };
    return table;
}

} // namespace smithyard
