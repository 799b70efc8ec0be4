// A shop session refuses what it cannot open before it touches the save: options that do not fit, content
// that does not load and an override that does not fit leave no save behind, each with its exit code and
// one line that starts with the command's name.
#include "apps/smithyard/session/ShopSession.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

TEST(ShopSessionTest, WhatCannotBeOpenedLeavesNoSaveBehind) {
    const testing_support::TempFolder temp("session");
    const std::filesystem::path& dir = temp.path();
    const fs::path shop = fs::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
    struct Case {
        const char* what;
        fs::path scene, save;
        const char* override;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"a save that names a folder", shop, dir / "saves" / "", nullptr, kExitUsage, "must name a file"},
        {"content that is not there", dir / "none.json", dir / "a.sqlite", nullptr, kExitContent,
         "does not load"},
        {"an override that does not fit", shop, dir / "b.sqlite", "Managers/Bank:BankManager.noSuchField=1",
         kExitUsage, "noSuchField"},
    };
    for (const Case& c : cases) {
        SessionOptions o;
        o.scene = c.scene;
        o.save = c.save;
        if (c.override) o.overrides = {Override::parse(c.override)};
        std::ostringstream err;
        const auto opened = ShopSession::open(o, "smithyard test", err);
        ASSERT_TRUE(std::holds_alternative<int>(opened)) << c.what;
        EXPECT_EQ(std::get<int>(opened), c.code) << c.what;
        EXPECT_EQ(err.str().rfind("smithyard test: ", 0), 0u) << c.what << ": " << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.what << ": " << err.str();
        EXPECT_FALSE(fs::exists(c.save)) << c.what;
    }
}

} // namespace
