#pragma once
// Small scenes for the cash handling tests: a bank with a loaded balance, bill pieces, walkers.
#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Animator.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/cash/MoneyStack.h"
#include "game/cash/MoneyStand.h"
#include "game/economy/BankManager.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/AIMovement.h"

#include <memory>
#include <string>
#include <vector>

namespace cashtest {

inline constexpr float kDt = 0.01f;

using Pieces = std::vector<engine::Ref<engine::Node>>;

// Adds components inside one batch so their creation hooks see every field set by `setUp`.
template <class T, class F> T& addCreated(engine::Scene& scene, engine::SceneObject& object, F setUp) {
    scene.beginBatch();
    T& component = object.addComponent<T>();
    setUp(component);
    scene.endBatch();
    return component;
}

// A bank whose balance is loaded (from an empty store, so it starts at `coins`), with a stand registry.
struct Bank {
    game::BankManager* bank = nullptr;
    game::MoneyManager* stands = nullptr;

    Bank(engine::Scene& scene, float coins = 0) {
        engine::SceneObject& object = scene.createObject("Bank");
        scene.beginBatch();
        stands = &object.addComponent<game::MoneyManager>();
        bank = &object.addComponent<game::BankManager>();
        bank->currency.initialCoin = coins;
        bank->moneyManager.reset(stands);
        scene.endBatch();
        scene.step(kDt);
    }
    float balance() const { return bank->currency.currentCoin; }
};

// `count` shown bill pieces under `parent`, a unit apart along x from `first`.
inline Pieces makePieces(engine::Scene& scene, engine::Node& parent, int count,
                         engine::Vec3 first = engine::Vec3(0.0f), const std::string& prefix = "bill") {
    Pieces pieces;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& piece = scene.createObject(prefix + std::to_string(i), &parent);
        piece.node().setLocalPosition(first + engine::Vec3(static_cast<float>(i), 0, 0));
        pieces.emplace_back(&piece.node());
    }
    return pieces;
}

// A stack node at `where` with `count` pieces as its children, first activated.
inline game::MoneyStack& makeStack(engine::Scene& scene, const std::string& name, int count,
                                   engine::Vec3 where = engine::Vec3(0.0f), engine::Node* parent = nullptr) {
    engine::SceneObject& object = scene.createObject(name, parent);
    object.node().setLocalPosition(where);
    makePieces(scene, object.node(), count, engine::Vec3(0.0f), name + "-bill");
    return addCreated<game::MoneyStack>(scene, object, [](game::MoneyStack&) {});
}

// A stand at `where` with hidden slots one unit apart along z, and its interaction point a unit before it.
inline game::MoneyStand& makeStand(engine::Scene& scene, const std::string& name, int slots,
                                   engine::Vec3 where) {
    engine::SceneObject& object = scene.createObject(name);
    object.node().setPosition(where);
    Pieces slotNodes;
    for (int i = 0; i < slots; ++i) {
        engine::SceneObject& slot = scene.createObject(name + "-slot" + std::to_string(i), &object.node());
        slot.node().setLocalPosition(engine::Vec3(0, 0, static_cast<float>(i)));
        slot.setActive(false);
        slotNodes.emplace_back(&slot.node());
    }
    engine::SceneObject& point = scene.createObject(name + "-point", &object.node());
    point.node().setLocalPosition(engine::Vec3(-1, 0, 0));
    return addCreated<game::MoneyStand>(scene, object, [&](game::MoneyStand& stand) {
        stand.stacks = slotNodes;
        stand.interactionPoint.reset(&point.node());
    });
}

// A walking character: a navigation agent and its movement wrapper, at `where`.
inline game::AIMovement& makeWalker(engine::Scene& scene, engine::SceneObject& object, engine::Vec3 where) {
    object.node().setPosition(where);
    scene.beginBatch();
    auto& agent = object.addComponent<engine::NavAgent>();
    agent.stoppingDistance = 0.25f;
    agent.speed = 6;
    agent.acceleration = 30;
    auto& animator = object.addComponent<engine::Animator>();
    auto& movement = object.addComponent<game::AIMovement>();
    movement._agent.reset(&agent);
    movement._animator.reset(&animator);
    scene.endBatch();
    return movement;
}

inline bool shown(const engine::Ref<engine::Node>& node) {
    return node->object().activeSelf();
}

inline int shownCount(const Pieces& pieces) {
    int n = 0;
    for (const auto& p : pieces)
        n += shown(p) ? 1 : 0;
    return n;
}

// Steps until `done` holds or `seconds` have passed; true if it held.
template <class F> bool stepUntil(engine::Scene& scene, F done, double seconds = 30) {
    const double end = scene.time() + seconds;
    while (!done()) {
        if (scene.time() >= end) return false;
        scene.step(kDt);
    }
    return true;
}

} // namespace cashtest
