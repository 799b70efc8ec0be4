#include "apps/smithyard/ShopSoundCues.h"

#include "engine/core/SceneObject.h"
#include "game/economy/BankManager.h"
#include "game/economy/BoxCrate.h"

namespace smithyard {

// A customer paying raises the bank's balance, a purchase lowers it; an anvil's hammer strikes on "hit",
// a casting machine's press comes down on "toStamp"; a crate opens when tapped.
front::SoundCueTable shopSoundCues() {
    front::SoundCueTable table;
    table.balance = []() -> std::optional<double> {
        const auto bank = game::BankManager::instance;
        if (!bank || !bank->currency.UpdateUI) return std::nullopt; // the bank has not loaded the balance yet
        return bank->GetCurrentCoins();
    };
    table.triggers = {{"hit", front::Sound::Hammer}, {"toStamp", front::Sound::Press}};
    table.tapped = [](const engine::SceneObject& object) -> std::optional<front::Sound> {
        const auto* crate = object.getComponent<game::BoxCrate>();
        if (crate && crate->opened()) return front::Sound::Pop;
        return std::nullopt;
    };
    return table;
}

} // namespace smithyard
