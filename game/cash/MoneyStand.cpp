#include "game/cash/MoneyStand.h"

#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"
#include "game/cash/BankLink.h"
#include "game/cash/FillState.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {

ENGINE_DEFINE_COMPONENT(MoneyStand)

namespace {

void show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->object().setActive(shown);
}

} // namespace

void MoneyStand::FillMoney(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize, float amount,
                           float time, std::function<void()> Callback) {
    startRoutine(FillMoneyRoutine(std::move(moneyObjs), stackSize, amount, time, std::move(Callback)));
}

engine::Routine MoneyStand::FillMoneyRoutine(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize,
                                             float amount, float time, std::function<void()> Callback) {
    // Only pieces that exist fly; the amount is still credited once in all.
    const int flying = std::min(stackSize, static_cast<int>(moneyObjs.size()));
    auto fill = std::make_shared<FillState>(std::move(moneyObjs), flying, amount);
    fill->Callback = std::move(Callback);
    const float seconds = FillState::duration(time, flySpeed);
    if (scene().log().wants("Called:")) scene().log().write("Called:" + std::to_string(stackSize));

    auto credit = [this](float share) {
        CashAmount += share;
        creditCoins(share);
    };
    auto land = [this, fill, credit] {
        show(fill->moneyObjs[static_cast<size_t>(fill->reachedIndex)], false);
        if (StackSize < static_cast<int>(stacks.size())) show(stacks[static_cast<size_t>(StackSize)], true);
        fill->reachedIndex += 1;
        credit(fill->perStack);
    };
    // The last piece shows no slot: a single-piece hand-over leaves the slot as it was.
    auto landLast = [fill, credit] {
        show(fill->moneyObjs[static_cast<size_t>(fill->reachedIndex)], false);
        fill->reachedIndex += 1;
        credit(fill->lastShare());
        if (fill->Callback) fill->Callback();
        fill->filled = true;
    };

    if (fill->pieceCount == 0) {
        // Nothing flies, so nothing would ever end the hand-over: it ends now, as its one last landing would.
        credit(fill->amount);
        if (fill->Callback) fill->Callback();
        fill->filled = true;
    }
    // Every piece of one hand-over aims at the slot that is current when it starts.
    const engine::Ref<engine::Node> slot = StackSize < static_cast<int>(stacks.size())
                                               ? stacks[static_cast<size_t>(StackSize)]
                                               : engine::Ref<engine::Node>();
    const engine::Vec3 target = slot ? slot->position() : node().position();
    for (int i = 0; i < fill->pieceCount; ++i) {
        if (fill->isLast(i))
            fill->fly(*this, i, target, seconds, landLast);
        else
            fill->fly(*this, i, target, seconds, land);
    }
    if (!fill->filled) {
        // Named, and capturing a plain pointer: GCC 12 destroys a lambda made inside a co_await twice,
        // which would release a shared capture once too often. The fill outlives the wait.
        engine::WaitRequest landed = engine::until([state = fill.get()] { return state->filled; });
        co_await landed;
    }

    StackSize += 1;
    if (StackSize >= static_cast<int>(stacks.size())) {
        StackMax = true;
        StackSize = 0;
    }
}

void MoneyStand::reflect(engine::Reflect<MoneyStand>& r) {
    r.field("stacks", &MoneyStand::stacks)
        .field("flySpeed", &MoneyStand::flySpeed)
        .bounded(engine::NumberBounds::positive())
        .field("interactionPoint", &MoneyStand::interactionPoint);
}

} // namespace game
