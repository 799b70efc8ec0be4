/*
 * Builds scene content as JSON and runs it in a real scene. Small functions each return one object
 * or template, `workshopContent` joins them into a loadable whole, and `shopContent` extends that
 * with a counter, managers and customers. `World` loads the result with the game's component
 * registry, after which tests look objects up by path and advance time in fixed steps. The parts
 * refer to each other by text, such as "Workshop/Machine0/Basket" or "template:Slider", so a
 * renamed object must be changed in the builders and in the tests together.
 */
#pragma once
// Small workshop scenes for the tests: a camera, the "Hover" layer, work positions with a casting machine
// and an anvil each, clerks with a walking agent and hands, and the item templates (raw metal, a broken
// sword whose blows are bound to its repair stages, a new sword).
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/util/Log.h"
#include "engine/util/MemoryLogSink.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace workshoptest {

using nlohmann::json;

// Fixed frame time, 50 frames to a simulated second. Tests derive their tolerances from it, so a
// larger value loosens them.
inline constexpr float kDt = 0.02f;

// Tests fill this by position, as in `{2, 2, 2, false, false}`, so the order of the fields is part
// of its use. A new field belongs at the end.
struct PositionPlan {
    // The number by which the table switches stations on. It is independent of the index in the
    // list, and several positions may share it.
    int id = 1;
    float machineTimer = 2;
    float anvilTimer = 2;
    bool machineShown = true;
    bool anvilShown = true;
};

// "Fill" has to stay the first child, because the station tests look for the fill image there.
inline json sliderTemplate() {
    return {
        {"name", "Slider"},
        {"components", json::array({{{"type", "UiRect"}, {"size", {80, 12}}}, {{"type", "Slider"}}})},
        {"children", json::array({{{"name", "Fill"}, {"components", json::array({{{"type", "Image"}}})}}})}};
}

inline json brokenSwordTemplate() {
    json children = json::array();
    json looks = json::array();
    // The looks start hidden and are listed in `sw` in the order of the stages, so `Look0` belongs
    // to the first blow and `Look5` is the finished sword.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Look" + std::to_string(i);
        children.push_back({{"name", name}, {"active", false}});
        looks.push_back(name);
    }
    children.push_back({{"name", "Broken1"}});
    children.push_back({{"name", "Broken2"}});
    children.push_back({{"name", "Spark1"}, {"components", json::array({{{"type", "ParticleEffect"}}})}});
    children.push_back({{"name", "Spark2"}, {"components", json::array({{{"type", "ParticleEffect"}}})}});
    // The target "." binds the event to the sword that carries it, so each spawned sword advances
    // its own stages.
    json flash = {
        {"type", "SwordFlash"},
        {"ue1", json::array({{{"target", "."}, {"component", "SwordFlash"}, {"method", "AnimateMaterial"}}})},
        {"sw", looks},
        {"s1", "Broken1"},
        {"s2", "Broken2"},
        {"p1", "Spark1"},
        {"p2", "Spark2"}};
    return {{"name", "BrokenSword"},
            {"components", json::array({{{"type", "Item"}, {"itemid", 2}, {"itemprice", 20}}, flash})},
            {"children", children}};
}

// Gives every item made here the `itemid` 1, while the broken sword has 2. Only name and price
// differ between raw metal and new sword.
inline json itemTemplate(const std::string& name, int price) {
    return {{"name", name},
            {"components", json::array({{{"type", "Item"}, {"itemid", 1}, {"itemprice", price}}})}};
}

// The keys are the names used after "template:" in content and passed to `World::spawn`.
inline json templates() {
    return {{"Slider", sliderTemplate()},
            {"BrokenSword", brokenSwordTemplate()},
            {"RawItem", itemTemplate("RawItem", 0)},
            {"NewSword", itemTemplate("NewSword", 10)}};
}

// The camera is needed for sliders that follow a station on screen, and the "Hover" object is the
// parent under which stations spawn them. Tests find the latter by its tag.
inline json cameraAndHover() {
    return json::array({{{"name", "Camera"},
                         {"tag", "MainCamera"},
                         {"position", {0, 25, -25}},
                         {"rotation", {40, 0, 0}},
                         {"components", json::array({{{"type", "Camera"}}})}},
                        {{"name", "Hover"},
                         {"tag", "Hover"},
                         {"layer", "UI"},
                         {"components", json::array({{{"type", "Canvas"}}})}}});
}

// Position i: its machine at (10 i - 3, 0, 0) and its anvil at (10 i + 3, 0, 0), each with a standing
// spot 2 units towards -z.
inline json stationObject(const std::string& name, float x, bool shown, json component) {
    // Adds what both kinds of station share to the component passed in. The path to the standing
    // spot starts at "Workshop", so the result only works as a direct child of that object.
    json c = std::move(component);
    c["StandingPos"] = "Workshop/" + name + "/Stand";
    c["SliderPrefab"] = "template:Slider";
    json children = json::array({{{"name", "Stand"}, {"position", {0, 0, -2}}}});
    return {{"name", name},
            {"active", shown},
            {"position", {x, 0, 0}},
            {"components", json::array({c})},
            {"children", children}};
}

inline json machineObject(int index, const PositionPlan& p) {
    const std::string name = "Machine" + std::to_string(index);
    const std::string at = "Workshop/" + name + "/";
    json machine = {{"type", "CastingMachine"},
                    {"Timer", p.machineTimer},
                    {"RawItemLocation", at + "Basket"},
                    {"SwordPosition", at + "Mould"},
                    {"MoltenSubstance", at + "Molten"},
                    {"heatparticleSword", at + "HeatSword"},
                    {"HeatParticleBasket", at + "HeatBasket"},
                    {"Sword", "template:NewSword"}};
    // Index 1 puts the machine at x = 7 and its standing spot at (7, 0, -2), 6 units away from the
    // anvil of the same position at x = 13.
    json o = stationObject(name, 10.0f * static_cast<float>(index) - 3.0f, p.machineShown, machine);
    // All parts start at local height 1, "Molten" included. A local position of zero after the
    // work therefore shows that the machine has set it, not that it was never moved.
    for (const char* part : {"Basket", "Mould", "Molten", "HeatSword", "HeatBasket"})
        o["children"].push_back({{"name", part}, {"position", {0, 1, 0}}});
    return o;
}

inline json anvilObject(int index, const PositionPlan& p) {
    const std::string name = "Anvil" + std::to_string(index);
    const std::string at = "Workshop/" + name + "/";
    json anvil = {{"type", "Anvil"},
                  {"Timer", p.anvilTimer},
                  {"SwordPosition", at + "Rest"},
                  {"Hammer", at + "Hammer"}};
    // With index 1 this gives x = 13, so neighbouring stations never share a place.
    json o = stationObject(name, 10.0f * static_cast<float>(index) + 3.0f, p.anvilShown, anvil);
    o["children"].push_back({{"name", "Rest"}, {"position", {0, 1, 0}}});
    // The hammer needs an `Animator`, whose trigger counts tell the tests how many blows were
    // struck.
    o["children"].push_back({{"name", "Hammer"}, {"components", json::array({{{"type", "Animator"}}})}});
    return o;
}

// An empty list still gives a "Workshop" object with a `Table` on it, so searches in an empty
// registry can be tested too.
inline json workshopObject(const std::vector<PositionPlan>& positions) {
    json children = json::array();
    json table = json::array();
    for (size_t i = 0; i < positions.size(); ++i) {
        const int index = static_cast<int>(i);
        children.push_back(machineObject(index, positions[i]));
        children.push_back(anvilObject(index, positions[i]));
        // The index goes into the paths and the plan's own number into `id`. Mixing them up would
        // go unnoticed as long as the numbers happened to follow the list.
        table.push_back({{"id", positions[i].id},
                         {"machine", "Workshop/Machine" + std::to_string(index)},
                         {"anvil", "Workshop/Anvil" + std::to_string(index)}});
    }
    return {{"name", "Workshop"},
            {"components", json::array({{{"type", "Table"}, {"StandingPosition", table}}})},
            {"children", children}};
}

// A clerk with its hands, a walking agent and its own slider.
inline json clerkObject(const std::string& name, engine::Vec3 at, float standTimer = 1) {
    // The paths to hands, bar and fill begin with the clerk's name, so a clerk must be a top-level
    // object and its name must be unique in the scene.
    return {
        {"name", name},
        {"position", {at.x, at.y, at.z}},
        {"components",
         json::array(
             {{{"type", "NavAgent"}, {"speed", 4.0}, {"acceleration", 40.0}, {"stoppingDistance", 0.25}},
              {{"type", "NPCAIclerk"},
               {"CashPlace", name + "/Hands"},
               {"StartStandTimer", standTimer},
               {"mySlider", name + "/Bar"},
               {"sliderImg", name + "/Bar/Fill"}}})},
        {"children",
         json::array({{{"name", "Hands"}, {"position", {0, 1, 0.3}}},
                      {{"name", "Bar"},
                       {"components", json::array({{{"type", "UiRect"}}, {{"type", "Slider"}}})},
                       {"children", json::array({{{"name", "Fill"},
                                                  {"components", json::array({{{"type", "Image"}}})}}})}}})}};
}

// `extraObjects` must be an array even for a single object, because its elements are appended one
// by one after the workshop.
inline json workshopContent(const std::vector<PositionPlan>& positions, json extraObjects = json::array()) {
    json objects = cameraAndHover();
    objects.push_back(workshopObject(positions));
    for (auto& o : extraObjects)
        objects.push_back(o);
    return {{"templates", templates()}, {"objects", objects}};
}

// The shop floor around the workshop: a counter whose customers stand at (0, 0, 10), the counter
// manager with the customer template, and optionally the game manager, the bank and the potion shelf.
struct ShopPlan {
    std::string customerItem = "RawItem"; // the template a customer brings; "" for none
    std::string brokenItem = "BrokenSword";
    bool gameAndBank = false;
    bool potionShelf = false;
    // Value of the first counter upgrade step; the second step is one higher.
    float multiplier = 3;
    float customerSpeed = 8;
    int customersBought = 0; // with gameAndBank: a bought offer that raised the customer count this often
};

inline json customerTemplate(const ShopPlan& plan) {
    json client = {{"type", "NPCAIClient"}, {"CashPlace", "Hand"}};
    // An empty name leaves the key out altogether, so that no reference to a nameless template
    // gets into the content.
    if (!plan.customerItem.empty()) client["rawItem"] = "template:" + plan.customerItem;
    if (!plan.brokenItem.empty()) client["brokenSword"] = "template:" + plan.brokenItem;
    return {{"name", "Customer"},
            {"components", json::array({{{"type", "NavAgent"},
                                         {"speed", plan.customerSpeed},
                                         {"acceleration", 100.0},
                                         {"stoppingDistance", 0.1}},
                                        client})},
            {"children", json::array({{{"name", "Hand"}, {"position", {0, 1, 0.3}}}})}};
}

inline json counterObject() {
    // The counter is at z = 8 and "Standing" 2 units further on, which gives the customers' place
    // at (0, 0, 10). "Teller" starts hidden.
    return {{"name", "Counter0"},
            {"position", {0, 0, 8}},
            {"components", json::array({{{"type", "Counter"},
                                         {"counterid", 0},
                                         {"standingPos", "Counter0/Standing"},
                                         {"activeCounter", "Counter0/Teller"}}})},
            {"children", json::array({{{"name", "Standing"}, {"position", {0, 0, 2}}},
                                      {{"name", "Teller"},
                                       {"active", false},
                                       {"components", json::array({{{"type", "CounterBehaviour"}}})}}})}};
}

inline json managersObject(const ShopPlan& plan) {
    // With the default multiplier of 3 the table has a step of value 3 at cost 0 and a step of
    // value 4 at cost 100.
    json table = {{"upgradeName", "counterUpgrade"},
                  {"currencyType", 1},
                  {"upgradeItems", json::array({{{"cost", 0}, {"value", plan.multiplier}},
                                                {{"cost", 100}, {"value", plan.multiplier + 1}}})}};
    json components = json::array({{{"type", "CounterManager"},
                                    {"counters", json::array({"Counter0"})},
                                    {"counterUnlockIndex", 0},
                                    {"Client", "template:Customer"},
                                    {"cashCounterUpgrades", table}}});
    json children = json::array();
    // `customersBought` is read only inside this block, so it has no effect unless `gameAndBank`
    // is set.
    if (plan.gameAndBank) {
        json gameManager = {{"type", "GameManager"}};
        if (plan.customersBought > 0) {
            // A save's count above one is only what a bought offer brought.
            json raises = json::array();
            // One entry per bought customer: a count of 2 lists `SpawnOneCustomerMore` twice, so
            // completing the offer once calls it twice.
            for (int i = 0; i < plan.customersBought; ++i)
                raises.push_back({{"target", "Managers"},
                                  {"component", "CounterManager"},
                                  {"method", "SpawnOneCustomerMore"}});
            children.push_back({{"name", "MoreCustomers"},
                                {"active", false},
                                {"components", json::array({{{"type", "Slot"}, {"OnComplete", raises}}})}});
            // The game manager gets the slot by path, so the child's name above and this text must
            // stay the same.
            gameManager["slots"] = json::array({"Managers/MoreCustomers"});
        }
        components.push_back(gameManager);
        components.push_back({{"type", "BankManager"}, {"counterManager", "Managers"}});
    }
    return {{"name", "Managers"}, {"components", components}, {"children", children}};
}

// The shelf's customers line up from (-6, 0, 24) along +x; its three places hold the potions.
inline json shelfObject() {
    json places = json::array();
    json children = json::array({{{"name", "Stand"}, {"position", {0, 0, -2}}}});
    // The places are half a unit apart at height 1. With the shelf at x = -6 they lie at x = -6,
    // -5.5 and -5 in the scene.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Place" + std::to_string(i);
        children.push_back({{"name", name}, {"position", {static_cast<float>(i) * 0.5f, 1, 0}}});
        places.push_back("Shelf/" + name);
    }
    return {{"name", "Shelf"},
            {"position", {-6, 0, 26}},
            {"components", json::array({{{"type", "PotentManager"},
                                         {"Potent", "template:Potion"},
                                         {"position", places},
                                         {"standingPos", "Shelf/Stand"}}})},
            {"children", children}};
}

inline json shopContent(const std::vector<PositionPlan>& positions, const ShopPlan& plan, json clerks) {
    // The clerks go in as the extra objects, so they come after the workshop and before the
    // counter and the managers in the object list.
    json content = workshopContent(positions, std::move(clerks));
    content["templates"]["Customer"] = customerTemplate(plan);
    // Added even without the shelf, which is the only object here that refers to it.
    content["templates"]["Potion"] = {{"name", "Potion"}};
    content["objects"].push_back(counterObject());
    content["objects"].push_back(managersObject(plan));
    if (plan.potionShelf) content["objects"].push_back(shelfObject());
    return content;
}

// A loaded scene with a log sink, stepped at a fixed frame time.
struct World {
    // Shared with the scene's log, so a test can still read the messages through this pointer.
    std::shared_ptr<engine::MemoryLogSink> sink = std::make_shared<engine::MemoryLogSink>();
    // Declared before `scene` on purpose: members are destroyed in reverse order, so the registry
    // outlives the scene that was built with it.
    engine::ComponentRegistry registry = game::gameRegistry();
    std::unique_ptr<engine::Scene> scene;

    explicit World(const json& content, engine::SceneSettings settings = {}) {
        scene = engine::ContentLoader(registry).loadScene(content, settings);
        // The log belongs to the scene, so the sink can only be attached once loading has returned
        // one.
        scene->log().attach(sink);
    }

    // Throws with the path in the message when the object or the component is absent, so a
    // mistyped path fails the one test clearly instead of dereferencing null.
    template <class T> T& get(const std::string& path) const {
        engine::SceneObject* o = scene->find(path);
        if (!o) throw std::logic_error("no object " + path);
        T* c = o->getComponent<T>();
        if (!c) throw std::logic_error("no component on " + path);
        return *c;
    }

    // The name must exist among the content's templates, because the result of the lookup is
    // dereferenced unchecked. The object appears unrotated at `at`.
    engine::SceneObject& spawn(const std::string& templ, engine::Vec3 at) const {
        return scene->spawn(*scene->templateAt(templ), at, engine::identityRotation());
    }

    // Can be const although it advances the scene, because constness covers the pointer and not
    // the scene it owns.
    void step() const { scene->step(kDt); }
    void run(double seconds) const { scene->run(seconds, kDt); }
    // Steps until `done` holds; returns the simulated seconds it took, or -1 when `limit` passes first.
    double stepUntil(const std::function<bool()>& done, double limit = 30) const {
        const double start = scene->time();
        // The condition is tested before each step, so one that already holds returns 0 without
        // running a frame. The limit is checked only between steps, so a run may pass it by up to
        // a frame before giving up.
        while (!done()) {
            if (scene->time() - start > limit) return -1;
            step();
        }
        return scene->time() - start;
    }
};

} // namespace workshoptest
