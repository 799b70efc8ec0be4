// The game's font is found where the system keeps it; a missing one is named in the error.
#include "front/render/FontLocator.h"
#include "front/FrontError.h"

#include <gtest/gtest.h>

namespace {

TEST(FontLocator, FindsTheGamesFont) {
    const auto path = front::FontLocator::find("DejaVu Sans:bold", "DejaVuSans-Bold.ttf");
    EXPECT_EQ(path.filename(), "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(FontLocator, NamesAFontThatIsNowhere) {
    try {
        front::FontLocator::find("Nonesuch Sans", "NonesuchSans.ttf");
        FAIL() << "found a font that does not exist";
    } catch (const front::FrontError& e) {
        EXPECT_NE(std::string(e.what()).find("Nonesuch Sans"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
    }
}

} // namespace
