// Overrides from the command line: each one is checked through the field tables before the shop loads, a
// mistake names what is wrong and the nearest names, and what only the loader can judge is told as the
// override's mistake too.
#include "apps/smithyard/session/ContentOverrides.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "game/GameTypes.h"
#include "game/economy/Slot.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace smithyard;
using nlohmann::json;

namespace {

// The other tests lean on this exact shape: indexes such as objects[0].children[1] for Clerk2, the
// prices 50 and 300, and the single Pricing entry that makes the message say "it has 1". Adding,
// renaming or reordering anything here means updating those expectations.
json smallShop() {
    return json::parse(R"({"objects": [
        {"name": "HUD", "children": [
            {"name": "Clerk1", "components": [{"type": "Slot", "price": 50}]},
            {"name": "Clerk2", "components": [{"type": "Slot", "price": 300}]}]},
        {"name": "Bank", "components": [{"type": "BankManager", "currency": {"initialCoin": 60}}]},
        {"name": "Forge", "components": [{"type": "ForgerManager", "Pricing": [{"lvl": 0, "value": 150}]}]}]})");
}

// Gives back the refusal's text, or an empty string when the override was accepted. Parsing
// happens inside the try together with applying, so a malformed text and an unknown field both
// come back as a message.
std::string applyError(const std::string& text) {
    const auto registry = game::gameRegistry();
    json content = smallShop();
    // A full copy, compared after a refusal, so that a half-applied override is caught even when
    // its message is right.
    const json before = content;
    try {
        ContentOverrides(registry, {Override::parse(text)}).apply(content);
    } catch (const OverrideError& e) {
        EXPECT_EQ(content, before) << "a refused override changed the content";
        return e.what();
    }
    return "";
}

TEST(ContentOverridesTest, AMistakeNamesWhatIsWrongAndTheNearestNames) {
    // Each message is only a part of the full text, so wording around it may change freely. 1e400
    // is valid JSON syntax but beyond the largest double, about 1.8e308, and the 23-digit index is
    // beyond 64 bits. Pricing[3] is a proper number past the end of a one-item list, so it gets a
    // different message from [x] or [-1].
    const struct {
        const char* override;
        const char* message;
    } cases[] = {
        {"HUD/Clerk3:Slot.price=1", "no object \"HUD/Clerk3\"; nearest: HUD/Clerk1, HUD/Clerk2"},
        {"HUD/Clerk1:Slott.price=1", "\"HUD/Clerk1\" has no Slott component; nearest: Slot"},
        {"HUD/Clerk1:Slot.prise=1", "Slot has no field \"prise\"; nearest: price"},
        {"HUD/Clerk1:Slot.price=\"cheap\"", "Slot.price is a number, the value is a string"},
        {"Bank:BankManager.curency.initialCoin=1", "nearest: currency"},
        {"Bank:BankManager.initialCoins=1", "nearest: initialCoin"},
        {"Forge:ForgerManager.Pricing[3].value=1", "has no item [3] (it has 1)"},
        {"HUD/Clerk1:Slot.price", "no \"=\" before the value"},
        {"Slot.price=1", "no object path before \":\""},
        {"HUD/Clerk1:Slot.price=[1,", "the value is not valid JSON"},
        {"Bank:BankManager.initialCoin=1e400", "the value 1e400 is not a number a field can hold"},
        {"Bank:BankManager.initialCoin=-1e400", "the value -1e400 is not a number a field can hold"},
        {"Forge:ForgerManager.Pricing[x].value=1", "\"[x]\" is not an item number"},
        {"Forge:ForgerManager.Pricing[].value=1", "\"[]\" is not an item number"},
        {"Forge:ForgerManager.Pricing[-1].value=1", "\"[-1]\" is not an item number"},
        {"Forge:ForgerManager.Pricing[99999999999999999999999].value=1",
         "\"[99999999999999999999999]\" is not an item number"},
        {"Forge:ForgerManager.Pricing[0.value=1", "\"[0\" is not an item number"},
    };
    for (const auto& c : cases) {
        std::string message;
        try {
            message = applyError(c.override);
        } catch (const OverrideError& e) {
            message = e.what(); // the shape itself was refused
        }
        // An override accepted by mistake yields an empty message, in which no expected text can
        // be found, so it fails here too.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.override << "\n" << message;
    }
}

TEST(ContentOverridesTest, OverridesReachTheirFieldsByPathNameOrRecord) {
    const auto registry = game::gameRegistry();
    json content = smallShop();
    // Three ways to name a field, applied in one call: directly on a component found by its path,
    // by the bare name of a field that sits inside currency, and through an item number in a list.
    ContentOverrides(registry, {Override::parse("HUD/Clerk2:Slot.price=100"),
                                Override::parse("Bank:BankManager.initialCoin=200"),
                                Override::parse("Forge:ForgerManager.Pricing[0].value=90")})
        .apply(content);
    EXPECT_EQ(content["objects"][0]["children"][1]["components"][0]["price"], 100);
    // Both clerks carry a Slot, so the untouched 50 shows that the path picked out Clerk2 alone.
    EXPECT_EQ(content["objects"][0]["children"][0]["components"][0]["price"], 50);
    // The short name must land inside the nested currency record, not as a new key beside it.
    EXPECT_EQ(content["objects"][1]["components"][0]["currency"]["initialCoin"], 200);
    EXPECT_EQ(content["objects"][2]["components"][0]["Pricing"][0]["value"], 90);
}

TEST(ContentOverridesTest, WhatTheLoaderRefusesIsToldAsTheOverridesMistake) {
    const auto registry = game::gameRegistry();
    json content = engine::ContentLoader::readJsonFile(std::filesystem::path(SMITHYARD_SOURCE_DIR) /
                                                       "content" / "shop.json");
    // Kept in a variable because explain is asked about the same overrides after the load fails.
    // The value is valid JSON and a list, as Pricing is, so apply lets it through; that its items
    // are numbers instead of records comes out only in loading.
    ContentOverrides overrides(registry, {Override::parse("CastingForge:ForgerManager.Pricing=[1, 2]")});
    overrides.apply(content);
    try {
        engine::ContentLoader(registry).loadScene(content, engine::SceneSettings{});
        // Reached only if loading succeeds; without it, a loader that accepted the list would let
        // the test pass with nothing checked.
        FAIL() << "a list of numbers loaded as forge prices";
    } catch (const engine::ContentError& e) {
        const auto told = overrides.explain(e);
        ASSERT_TRUE(told.has_value()) << e.what();
        // The text must begin the complaint with the override as typed after --set, then give the
        // loader's own reason.
        EXPECT_NE(told->find("--set CastingForge:ForgerManager.Pricing=[1, 2]: expected an object"),
                  std::string::npos)
            << *told;
    }
}

} // namespace
