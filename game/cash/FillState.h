#pragma once
// What one running fill of bills shares between its routine and the landing of each piece.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace game {

struct FillState {
    std::vector<engine::Ref<engine::Node>> moneyObjs; // the pieces that fly; piece i is entry i
    int pieceCount = 0;                               // pieces that really fly: never more than exist
    int reachedIndex = 0;                             // pieces landed so far
    float amount = 0;                                 // credited exactly once in all
    float perStack = 0;                               // share of each landing but the last
    float diff = 0;                                   // amount − perStack
    bool addToTotal = true;                           // whether landings credit the coin balance
    std::function<void()> Callback;
    bool filled = false;

    FillState(std::vector<engine::Ref<engine::Node>> pieces, int flying, float total);

    // The last landing takes what the others left, so the shares always add up to the amount.
    float lastShare() const;
    bool isLast(int piece) const { return piece == pieceCount - 1; }
    // Flight time: a negative time means the owner's own flySpeed.
    static float duration(float time, float flySpeed) { return time < 0 ? flySpeed : time; }
    // Piece i leaves i × kPieceGap after the start and flies straight to the target, easing in; a piece
    // that is gone lands at the same moment without moving, so the landings keep their order.
    void fly(engine::Component& owner, int piece, engine::Vec3 target, float seconds,
             std::function<void()> landing) const;

    static constexpr float kPieceGap = 0.05f; // seconds between two pieces leaving
};

} // namespace game
