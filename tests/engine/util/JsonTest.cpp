/*
 * Checks that toJson turns standard containers and a type with its own conversion into compact or
 * four-space indented text, with object keys in alphabetical order.
 */
#include "engine/util/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace engine {
namespace jsontest {

struct Stand {
    std::string name;
    int coins = 0;
};

// Found by argument-dependent lookup, so it must stay in the namespace of Stand.
void to_json(nlohmann::json& json, const Stand& stand) {
    json = {{"name", stand.name}, {"coins", stand.coins}};
}

TEST(JsonTest, ConvertsStandardAndOwnTypes) {
    EXPECT_EQ(toJson(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(toJson(std::map<std::string, float>{{"a", 1.5f}}), R"({"a":1.5})");
    EXPECT_EQ(toJson(Stand{"front", 40}), R"({"coins":40,"name":"front"})");
    EXPECT_EQ(toJson(Stand{"front", 40}, true), "{\n    \"coins\": 40,\n    \"name\": \"front\"\n}");
}

} // namespace jsontest
} // namespace engine
