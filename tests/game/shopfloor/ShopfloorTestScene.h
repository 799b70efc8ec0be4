#pragma once
// Small shops for the shop-floor tests: a game manager, a bank, counters with their teller objects and
// looks, a customer template carrying raw metal or a broken sword, and a flat floor to walk on.
#include "engine/assembly/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/store/MemoryStore.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/cash/CounterBehaviour.h"
#include "game/economy/BankManager.h"
#include "game/economy/Slot.h"
#include "game/frame/GameManager.h"
#include "game/frame/Item.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/NPCAIClient.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shopfloortest {

inline constexpr float kDt = 0.02f;

// Adds a component inside one batch so its creation hook sees every field `setUp` gives it.
template <class T, class F> T& addCreated(engine::Scene& scene, engine::SceneObject& object, F setUp) {
    scene.beginBatch();
    T& component = object.addComponent<T>();
    setUp(component);
    scene.endBatch();
    return component;
}

// A counter upgrade table priced in coins: row k costs 100 * k and multiplies by k + 1.
inline game::Upgrades counterTable(int rows, const std::string& name = "counterUpgrade") {
    game::Upgrades table;
    table.upgradeName = name;
    table.currencyType = game::CurrencyType::TOKENS;
    for (int k = 0; k < rows; ++k)
        table.upgradeItems.push_back(
            game::UpgradeItem{100.0f * static_cast<float>(k), static_cast<float>(k + 1)});
    return table;
}

struct ShopOptions {
    float coins = 0;
    double epochSeconds = 0;
    bool floor = true; // a flat navmesh; without it agents walk straight
    float walkSpeed = 10;
    int customerCount = 1;   // stored before anything starts, as brought by an offer already bought
    int customersOnSale = 0; // more customers an offer still on sale can bring
};

class Shop {
public:
    explicit Shop(ShopOptions options = {}) : options_(options) {
        engine::SceneSettings settings;
        settings.seed = 7;
        settings.store = &store;
        settings.startEpochSeconds = options.epochSeconds;
        scene = std::make_unique<engine::Scene>(settings);
        scene->log().attach(sink);
        if (options.floor) scene->navigation().build({engine::NavFloor{-12, -12, 24, 60}}, {});
        store.setInt("CustomerCount", options.customerCount);
        engine::SceneObject& managers = scene->createObject("Managers");
        game = &addCreated<game::GameManager>(*scene, managers, [](game::GameManager&) {});
        bank = &addCreated<game::BankManager>(
            *scene, managers, [&](game::BankManager& b) { b.currency.initialCoin = options.coins; });
        makeItemTemplates();
        makeCustomerTemplate();
    }

    // A counter whose head spot is at `standing`; its teller object and looks are children.
    game::Counter& addCounter(int id, engine::Vec3 standing = engine::Vec3(0, 0, 10)) {
        engine::SceneObject& object = scene->createObject("Counter" + std::to_string(id));
        object.node().setPosition(standing - engine::Vec3(0, 0, 2));
        auto child = [&](const char* name) -> engine::SceneObject& {
            return scene->createObject(name, &object.node());
        };
        engine::SceneObject& teller = child("Teller");
        engine::SceneObject& spot = child("Standing");
        spot.node().setPosition(standing);
        engine::SceneObject& inactive = child("Inactive");
        engine::SceneObject& next = child("Next");
        engine::SceneObject& selectable = child("Selectable");
        engine::SceneObject& desk = child("Desk");
        auto& behaviour = addCreated<game::CounterBehaviour>(*scene, teller, [](game::CounterBehaviour&) {});
        teller.setActive(false);
        auto& counter = addCreated<game::Counter>(*scene, object, [&](game::Counter& c) {
            c.counterid = id;
            c.activeCounter.reset(&behaviour);
            c.standingPos.reset(&spot.node());
            c.inactiveMarker.reset(&inactive);
            c.nextCounter.reset(&next);
            c.selectable.reset(&selectable);
            c.desk.reset(&desk);
        });
        counters.push_back(&counter);
        return counter;
    }

    // The counter manager over every counter added so far.
    game::CounterManager& addManager(const std::function<void(game::CounterManager&)>& setUp = {}) {
        engine::SceneObject& object = scene->createObject("CounterManager");
        manager = &addCreated<game::CounterManager>(*scene, object, [&](game::CounterManager& m) {
            for (auto* c : counters)
                m.counters.emplace_back(c);
            m.Client.reset(customer);
            m.cashCounterUpgrades = counterTable(6);
            if (setUp) setUp(m);
        });
        addCustomerOffer("BoughtCustomers", options_.customerCount - 1, true);
        addCustomerOffer("MoreCustomers", options_.customersOnSale, false);
        return *manager;
    }

    // A sword the clerk would bring back.
    engine::SceneObject& sword(int price = 15) {
        engine::SceneObject& object = scene->createObject("Sword");
        addCreated<game::Item>(*scene, object, [&](game::Item& item) { item.itemprice = price; });
        return object;
    }

    void step() { scene->step(kDt); }
    void run(double seconds) { scene->run(seconds, kDt); }

    // Steps until `done` holds or `seconds` have passed; true if it held.
    bool stepUntil(const std::function<bool()>& done, double seconds = 30) {
        const double end = scene->time() + seconds;
        while (!done()) {
            if (scene->time() >= end) return false;
            step();
        }
        return true;
    }

    std::vector<game::NPCAIClient*> customers() const { return scene->findAll<game::NPCAIClient>(); }
    float balance() const { return bank->currency.currentCoin; }

    engine::MemoryStore store;
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    std::unique_ptr<engine::Scene> scene;
    game::GameManager* game = nullptr;
    game::BankManager* bank = nullptr;
    game::CounterManager* manager = nullptr;
    std::vector<game::Counter*> counters;
    engine::SceneObject* customer = nullptr; // the customer template
    engine::SceneObject* rawItem = nullptr;
    engine::SceneObject* brokenSword = nullptr;

private:
    // A save's count above one is only what a bought offer brought, and the game raises it only through
    // an offer: one that raises it `customers` times when bought, gone from the panel once it is.
    void addCustomerOffer(const std::string& name, int customers, bool bought) {
        if (customers <= 0) return;
        engine::SceneObject& offer = scene->createObject(name);
        auto& slot = offer.addComponent<game::Slot>();
        for (int i = 0; i < customers; ++i) {
            engine::SceneAction raise;
            raise.targetComponent.reset(manager);
            raise.method = "SpawnOneCustomerMore";
            raise.bound = manager->typeInfo().method(raise.method);
            slot.OnComplete.addAction(raise);
        }
        offer.setActive(!bought);
        game->slots.emplace_back(&slot);
    }

    void makeItemTemplates() {
        rawItem = &scene->createTemplate("Items/Raw");
        rawItem->addComponent<game::Item>().itemprice = 10;
        brokenSword = &scene->createTemplate("Items/Broken");
        brokenSword->addComponent<game::Item>().itemprice = 20;
    }

    void makeCustomerTemplate() {
        customer = &scene->createTemplate("Customer");
        engine::SceneObject& hand = scene->createObject("Hand", &customer->node());
        hand.node().setLocalPosition(engine::Vec3(0, 1, 0.3f));
        auto& agent = customer->addComponent<engine::NavAgent>();
        agent.speed = options_.walkSpeed;
        agent.acceleration = 200;
        agent.stoppingDistance = 0.1f;
        auto& client = customer->addComponent<game::NPCAIClient>();
        client.CashPlace.reset(&hand);
        client.rawItem.reset(rawItem);
        client.brokenSword.reset(brokenSword);
    }

    ShopOptions options_;
};

} // namespace shopfloortest
