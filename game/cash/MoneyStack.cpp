#include "game/cash/MoneyStack.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/cash/BankLink.h"
#include "game/cash/FillState.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

ENGINE_DEFINE_COMPONENT(MoneyStack)

namespace {

void showPiece(const engine::Ref<engine::Node>& piece, bool shown) {
    if (piece) piece->object().setActive(shown);
}

} // namespace

void MoneyStack::onStart() {
    setUp();
}

void MoneyStack::setUp() {
    // Whichever comes first, the first activation or the first use: a pooled customer is shown and handed
    // its money in one step, before it was ever activated.
    if (setUp_) return;
    setUp_ = true;
    if (money.empty())
        for (engine::Node* child : node().children())
            money.emplace_back(child);
    startPos = node().localPosition();
    pos.clear();
    pos.reserve(money.size());
    for (const auto& piece : money)
        pos.push_back(piece ? piece->localPosition() : engine::Vec3(0.0f));
}

engine::Routine MoneyStack::FillMoney(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize,
                                      float amount, float time, bool addToTotal,
                                      std::function<void()> Callback) {
    setUp();
    // Only pieces that exist on both sides fly; the amount is still credited once in all.
    const int flying =
        std::min({stackSize, static_cast<int>(moneyObjs.size()), static_cast<int>(money.size())});
    auto fill = std::make_shared<FillState>(std::move(moneyObjs), flying, amount);
    fill->addToTotal = addToTotal;
    fill->Callback = std::move(Callback);
    const float seconds = FillState::duration(time, flySpeed);

    auto land = [this, fill](bool last) {
        showPiece(money[static_cast<size_t>(fill->reachedIndex)], true);
        showPiece(fill->moneyObjs[static_cast<size_t>(fill->reachedIndex)], false);
        fill->reachedIndex += 1;
        if (fill->addToTotal) creditCoins(last ? fill->lastShare() : fill->perStack);
        if (!last) return;
        if (fill->Callback) fill->Callback();
        fill->filled = true;
    };

    if (fill->pieceCount == 0) {
        // Nothing flies, so nothing would ever end the fill: it ends now, as its one last landing would.
        if (fill->addToTotal) creditCoins(fill->amount);
        if (fill->Callback) fill->Callback();
        fill->filled = true;
    }
    for (int i = 0; i < fill->pieceCount; ++i) {
        const auto& target = money[static_cast<size_t>(i)];
        const engine::Vec3 to = target ? target->position() : node().position();
        fill->fly(*this, i, to, seconds, [land, last = fill->isLast(i)] { land(last); });
    }
    if (!fill->filled) {
        // Named, and capturing a plain pointer: GCC 12 destroys a lambda made inside a co_await twice,
        // which would release a shared capture once too often. The fill outlives the wait.
        engine::WaitRequest landed = engine::until([state = fill.get()] { return state->filled; });
        co_await landed;
    }
    StackSize = fill->pieceCount;
}

void MoneyStack::FillAmount(float amount, float max) {
    setUp();
    // Single precision on purpose: 14 of 20 on ten bills is 0.7f × 10, which rounds to exactly 7 in float,
    // where a double product of the same share would floor to 6.
    const float share = max > 0 ? amount / max : 0.0f;
    const float raw = std::floor(share * static_cast<float>(money.size()));
    const int count = static_cast<int>(std::clamp(raw, 0.0f, static_cast<float>(money.size())));
    for (int i = 0; i < count; ++i)
        showPiece(money[static_cast<size_t>(i)], true);
    StackSize = count;
}

void MoneyStack::MoveTo(engine::Vec3 to, float time, std::function<void()> Callback) {
    const float delay = time < 0 ? flySpeed : time;
    auto tween = scene()
                     .tweens()
                     .moveWorld(node(), to, flySpeed)
                     .setDelay(delay)
                     .setCurve(engine::EaseCurve::EaseInOut);
    tween.onComplete(*this, [Callback = std::move(Callback)] {
        if (Callback) Callback();
    });
}

void MoneyStack::ResetStack() {
    setUp();
    node().setLocalPosition(startPos);
    for (size_t i = 0; i < money.size() && i < pos.size(); ++i)
        if (money[i]) money[i]->setLocalPosition(pos[i]);
}

void MoneyStack::reflect(engine::Reflect<MoneyStack>& r) {
    r.field("money", &MoneyStack::money)
        .field("flySpeed", &MoneyStack::flySpeed)
        .bounded(engine::NumberBounds::positive())
        .field("activeCount", &MoneyStack::activeCount);
    r.method("ResetStack", &MoneyStack::ResetStack);
}

} // namespace game
