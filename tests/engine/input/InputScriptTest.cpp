// The input file of scripted sessions and recordings: what it says, what it refuses (with the line), and
// that a recorded point reads back as the very same number.
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

using engine::InputScript;
using engine::InputScriptError;
using Action = engine::ScriptEvent::Action;

TEST(InputScriptTest, ReadsEveryActionInOrder) {
    const auto script = InputScript::parse("# a session\n"
                                           "\n"
                                           "0 move 10 20   # pointer in\n"
                                           "5 tap 200 1820\n"
                                           "6 mouse-down 100 50\n"
                                           "6 mouse-up 100 50\n"
                                           "7 finger-down 0.5 0.25\n"
                                           "9 resize 800 800\n"
                                           "10 quit\n"
                                           "12 end\n");
    // Seven action lines give eight events, because a tap becomes a Press and a Release. The end
    // line adds no event and only sets endFrame; blank lines and comments add nothing.
    const std::vector<Action> expected{Action::Move,      Action::Press,   Action::Release,
                                       Action::MouseDown, Action::MouseUp, Action::FingerDown,
                                       Action::Resize,    Action::Quit};
    // Stops the test on a wrong count, since the loop below indexes the events by the expected
    // size.
    ASSERT_EQ(script.events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(script.events()[i].action, expected[i]) << i;
    EXPECT_EQ(script.events()[1].frame, 5);
    EXPECT_EQ(script.events()[2].frame, 5); // a tap's release falls in its own frame
    EXPECT_FLOAT_EQ(script.events()[5].y, 0.25f);
    EXPECT_EQ(script.endFrame(), 12);
}

TEST(InputScriptTest, RefusesBadLinesNamingThem) {
    // Each text is paired with a fragment its error message must contain. Frames may repeat, as 6
    // does above, but may not go down.
    const std::pair<const char*, const char*> cases[] = {
        {"soon press 1 2", "frame number"},
        {"-1 press 1 2", "frame number"},
        {"3 jump 1 2", "unknown action \"jump\""},
        {"3 press 1", "needs two numbers"},
        {"3 press 1 2 3", "unexpected \"3\""},
        {"5 press 1 2\n3 release 1 2", "backwards"},
        {"3 finger-down 1.5 0", "0..1"},
        {"3 resize 0 100", "at least"},
        {"3", "no action"},
    };
    for (const auto& [text, message] : cases) {
        try {
            InputScript::parse(text, "in.txt");
            // Reached only when parse accepts the bad text without throwing.
            ADD_FAILURE() << text;
        } catch (const InputScriptError& e) {
            // The name given to parse must come back in the message, followed by a colon.
            EXPECT_NE(std::string(e.what()).find("in.txt:"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, WrittenLinesReadBackExactly) {
    engine::ScriptEvent e;
    e.frame = 42;
    e.action = Action::Release;
    // Both values need more than six significant digits: cut to six they would read 920 and
    // 0.333333, and neither would come back as the same float.
    e.x = 920.000244f;
    e.y = 1.0f / 3.0f;
    // The written line carries no line break of its own, so one is added before the end line.
    const auto back = InputScript::parse(InputScript::line(e) + "\n43 end\n").events().at(0);
    EXPECT_EQ(back.frame, 42);
    EXPECT_EQ(back.action, Action::Release);
    // Compared for exact equality, as a tolerance would hide lost digits.
    EXPECT_EQ(back.x, e.x);
    EXPECT_EQ(back.y, e.y);
    // An end line is written without its coordinates.
    EXPECT_EQ(InputScript::line({7, Action::End, 0, 0}), "7 end");
}
