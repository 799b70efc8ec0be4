// Where the shop is found without --scene: the installed content beside the program's prefix, else the
// source tree for a program in its build folder, and never whatever content/ the working folder holds.
#include "apps/smithyard/session/ContentLocator.h"
#include "apps/smithyard/session/ExitCodes.h"
#include "apps/smithyard/session/ShopSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;
using namespace smithyard;

namespace {

// Gives each test its own tree: a prefix with an empty bin, an empty build folder and a source
// tree holding a shop. The installed shop is left out, so a test that wants it must create it.
class ContentLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("smithyard-locator-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers under the same name, which also lets a test call SetUp again for a
        // fresh tree.
        fs::remove_all(dir);
        fs::create_directories(dir / "prefix" / "bin");
        fs::create_directories(dir / "build");
        fs::create_directories(dir / "source" / "content");
        touch(dir / "source" / "content" / "shop.json");
    }
    void TearDown() override {
        // One test moves the working folder inside `dir`; stepping out first keeps the process
        // from standing in a deleted folder.
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }
    static void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "{}";
    }
    // The content path is relative to the program's folder: from prefix/bin it leads to
    // prefix/share/smithyard/content, from build to share/smithyard/content directly under `dir`.
    ContentLocator::Places places(const fs::path& programDir) const {
        return {programDir, "../share/smithyard/content", dir / "build", dir / "source"};
    }
    fs::path installed() const { return dir / "prefix" / "share" / "smithyard" / "content" / "shop.json"; }
    fs::path dir;
};

TEST_F(ContentLocatorTest, TheInstalledContentComesFirstAndTheSourceTreeOnlyForABuildFolder) {
    const fs::path source = dir / "source" / "content" / "shop.json";
    // The source shop exists in every row, so the rows expecting nothing show that a program
    // outside the build folder does not fall back to it. `where` is compared only when something
    // is found.
    const struct {
        const char* what;
        bool installedExists;
        fs::path programDir;
        std::optional<fs::path> found;
        const char* where;
    } cases[] = {
        {"an install", true, dir / "prefix" / "bin", installed(), "installed"},
        {"an install without its share folder", false, dir / "prefix" / "bin", std::nullopt, ""},
        {"the build folder", false, dir / "build", source, "source tree"},
        {"the build folder, spelt another way", false, dir / "prefix" / ".." / "build" / ".", source,
         "source tree"},
        {"a program copied out of its build folder", false, dir / "elsewhere", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Rebuilds the tree for each row; otherwise the installed shop of the first row would
        // still be there for the later ones.
        SetUp();
        if (c.installedExists) touch(installed());
        fs::create_directories(c.programDir);
        const auto found = ContentLocator::find(places(c.programDir));
        // Once both sides agree, the check below for an empty result also guards the dereference
        // of the expected path.
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.what;
        if (!found) continue;
        // Both paths are normalized as text, so a result spelt prefix/bin/../share still equals
        // prefix/share.
        EXPECT_EQ(found->scene.lexically_normal(), c.found->lexically_normal()) << c.what;
        EXPECT_EQ(found->where, c.where) << c.what;
    }
}

TEST_F(ContentLocatorTest, AContentFolderInTheWorkingFolderIsNeverPlayed) {
    fs::create_directories(dir / "cluster-node");
    touch(dir / "cluster-node" / "content" / "shop.json");
    fs::current_path(dir / "cluster-node");
    // The program sits in a prefix with no installed shop, so the only shop within its reach would
    // be the one in the working folder.
    EXPECT_FALSE(ContentLocator::find(places(dir / "prefix" / "bin")).has_value());
}

TEST_F(ContentLocatorTest, FindingNoneSaysWhereItLookedAndWhatToDo) {
    const auto message = ContentLocator::notFoundMessage("smithyard run", places(dir / "build"));
    EXPECT_NE(message.find("smithyard run: no shop content found"), std::string::npos) << message;
    // The message must hold both paths in plain form, without the ".." that joins the build folder
    // to its share folder.
    for (const fs::path& looked :
         {dir / "share" / "smithyard" / "content" / "shop.json", dir / "source" / "content" / "shop.json"})
        EXPECT_NE(message.find(looked.string()), std::string::npos) << message;
    EXPECT_NE(message.find("--scene FILE"), std::string::npos) << message;
    // With the source shop gone too, neither place has one left to describe.
    fs::remove(dir / "source" / "content" / "shop.json");
    EXPECT_NE(ContentLocator::describe(places(dir / "build")).find("content: none found"), std::string::npos);
    touch(installed());
    EXPECT_EQ(ContentLocator::describe(places(dir / "prefix" / "bin")),
              "content: " + installed().string() + " (installed)\n");
}

// Only the save is set, and no places are passed in, so the outcome rests on what open looks up by
// itself. A refusal comes back as the exit code in the variant's int, and the missing save file
// shows that it came before anything was created there.
TEST_F(ContentLocatorTest, ASessionWithoutAShopRefusesBeforeTouchingTheSave) {
    SessionOptions o;
    o.save = dir / "save.sqlite";
    std::ostringstream err;
    const auto opened = ShopSession::open(o, "smithyard run", err);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    EXPECT_EQ(std::get<int>(opened), kExitContent);
    EXPECT_NE(err.str().find("smithyard run: no shop content found"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(o.save));
}

} // namespace
