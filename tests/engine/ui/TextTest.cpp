// A label shown from a number is formatted again only when the number changes, or when something else
// wrote its text in between; in a scene that nothing shows, labels are not kept up at all.
#include "engine/ui/Text.h"
#include "engine/assembly/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

TEST(Text, ANumberIsFormattedOnlyWhenItOrTheTextChanged) {
    Text text;
    int formats = 0;
    auto format = [&](double v) {
        ++formats;
        return std::to_string(static_cast<int>(v));
    };
    text.showNumber(12, format);
    text.showNumber(12, format);
    EXPECT_EQ(text.text, "12");
    EXPECT_EQ(formats, 1);
    text.showNumber(13, format);
    EXPECT_EQ(text.text, "13");
    text.text = "Maxed"; // written elsewhere: the same number shows again
    text.showNumber(13, format);
    EXPECT_EQ(text.text, "13");
    EXPECT_EQ(formats, 3);
    auto sign = [](double v) { return std::signbit(v) ? std::string("-0") : std::string("0"); };
    text.showNumber(0.0, sign);
    text.showNumber(-0.0, sign); // equal as numbers, shown apart
    EXPECT_EQ(text.text, "-0");
}

TEST(Text, ASceneNothingShowsLeavesItsLabelsAsTheyAre) {
    for (const bool shown : {true, false}) {
        SceneSettings settings;
        settings.shown = shown;
        Scene scene(settings);
        Text& text = scene.createObject("label").addComponent<Text>();
        text.showNumber(12, [](double v) { return std::to_string(static_cast<int>(v)); });
        EXPECT_EQ(text.text, shown ? "12" : "");
        text.show("Maxed");
        EXPECT_EQ(text.text, shown ? "Maxed" : "");
    }
}

} // namespace
