// The shipped shop reads on a phone and tells no lies: every text is drawn at least 42 of the game's
// 1920-high pixels tall (21 px on a 540 x 960 phone, capitals about 15 px), every price shown in
// thousands ("2k") is a whole number of thousands, and every number on a panel has its caption.
#include "game/economy/Slot.h"
#include "game/economy/unlockAble.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kSmallestText = 42;     // logical pixels
constexpr double kWorldTextDefault = 40; // what a world text without a size is drawn at
constexpr double kFittedShare = 0.62;    // a text without a size fills this share of its rect's height

const nlohmann::json& shop() {
    static const nlohmann::json content =
        nlohmann::json::parse(fileText(fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json"));
    return content;
}

const nlohmann::json* componentOf(const nlohmann::json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// Every object of the shop and of its templates, with its path.
void eachObject(const std::function<void(const std::string&, const nlohmann::json&)>& visit) {
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& path) {
        const std::string here = path + "/" + o.value("name", std::string("?"));
        visit(here, o);
        if (o.contains("children"))
            for (const auto& child : o["children"])
                walk(child, here);
    };
    for (const auto& o : shop()["objects"])
        walk(o, "");
    for (const auto& [name, t] : shop()["templates"].items())
        walk(t, "template:");
}

TEST(ReadableShop, NoTextIsDrawnSmallerThanAPhoneCanRead) {
    int texts = 0;
    eachObject([&](const std::string& path, const nlohmann::json& o) {
        const auto* text = componentOf(o, "Text");
        if (!text) return;
        ++texts;
        const double size = text->value("fontSize", 0.0);
        const auto* rect = componentOf(o, "UiRect");
        const double drawn = size > 0 ? size
                             : rect   ? (*rect)["size"][1].get<double>() * kFittedShare
                                      : kWorldTextDefault;
        EXPECT_GE(drawn, kSmallestText) << path;
    });
    EXPECT_GT(texts, 30);
}

TEST(ReadableShop, EveryPriceShownInThousandsIsWholeThousands) {
    eachObject([](const std::string& path, const nlohmann::json& o) {
        for (const char* type : {"Slot", "unlockAble"}) {
            const auto* priced = componentOf(o, type);
            if (!priced) continue;
            const double price = priced->value(std::string(type) == "Slot" ? "price" : "Price", 0.0);
            const std::string shown = std::string(type) == "Slot"
                                          ? game::Slot::PriceLabel(static_cast<int>(price))
                                          : game::unlockAble::ConvertNumber(static_cast<int>(price));
            if (shown.ends_with("k")) {
                EXPECT_EQ(std::fmod(price, 1000.0), 0.0) << path << " shows " << shown;
            }
        }
    });
}

TEST(ReadableShop, EveryNumberOnAPanelHasItsCaption) {
    const std::map<std::string, std::set<std::string>> captions = {
        {"UpgradePanel", {"Cost", "Level"}},
        {"CastingForgePanel", {"Cost", "Level", "Per sword"}},
        {"RepairForgePanel", {"Cost", "Level", "Per sword"}},
    };
    for (const auto& o : shop()["objects"]) {
        if (o["name"] != "HUD") continue;
        for (const auto& panel : o["children"]) {
            const auto wanted = captions.find(panel["name"]);
            if (wanted == captions.end()) continue;
            std::set<std::string> found;
            bool effect = false;
            for (const auto& child : panel["children"]) {
                if (const auto* text = componentOf(child, "Text")) found.insert(text->value("text", ""));
                effect = effect || child["name"] == "Effect";
            }
            for (const std::string& caption : wanted->second)
                EXPECT_TRUE(found.count(caption)) << panel["name"] << " has no \"" << caption << "\"";
            EXPECT_TRUE(effect) << panel["name"] << " does not say what buying does";
        }
    }
}

} // namespace
