/*
 * Splits an amount over flying pieces and schedules their flights. It credits nothing itself: the
 * landing callbacks passed to fly do that and advance reachedIndex.
 */
#include "game/cash/FillState.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

FillState::FillState(std::vector<engine::Ref<engine::Node>> pieces, int flying, float total)
    : moneyObjs(std::move(pieces)), pieceCount(std::max(flying, 0)), amount(total) {
    // The shares follow the pieces that really fly, so each landing carries the same part of the amount.
    perStack = pieceCount > 0 ? amount / static_cast<float>(pieceCount) : amount;
    diff = amount - perStack;
}

float FillState::lastShare() const {
    if (pieceCount <= 1) return amount;
    // Subtracting avoids rounding drift: 10 over three pieces gives two shares of about 3.33, and
    // the last takes 10 minus both.
    return amount - static_cast<float>(pieceCount - 1) * perStack;
}

void FillState::fly(engine::Component& owner, int piece, engine::Vec3 target, float seconds,
                    std::function<void()> landing) const {
    auto& tweens = owner.scene().tweens();
    // Piece 3 leaves after 0.15 seconds. The index must lie within moneyObjs, since the lookup
    // below is unchecked.
    const float delay = static_cast<float>(piece) * kPieceGap;
    const engine::Ref<engine::Node>& node = moneyObjs[static_cast<size_t>(piece)];
    if (!node) {
        tweens.delayedCall(owner, delay + seconds, std::move(landing));
        return;
    }
    tweens.moveWorld(*node, target, seconds)
        .setDelay(delay)
        .setCurve(engine::EaseCurve::EaseIn)
        .onComplete(owner, std::move(landing));
}

} // namespace game
