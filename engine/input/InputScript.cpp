/*
 * Turns a text script of timed pointer, finger and window events into a list, and turns single
 * events back into lines of the same form. A line holds a frame number, an action word and, for
 * most actions, two numbers. Loading reads the whole file and hands it to the parser, which checks
 * each line in turn and throws at the first bad one, so a caller gets a complete script or none.
 * Reading and writing share one table of action words.
 */
#include "engine/input/InputScript.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace engine {

namespace {

using Action = ScriptEvent::Action;

struct ActionName {
    Action action;
    std::string_view name;
    // Parsing reads numbers only when this is 2. Writing does not look here but tests for Quit and
    // End itself, so another action without numbers must be added there too.
    int arguments;
};

constexpr std::array<ActionName, 13> kActions{{
    {Action::Move, "move", 2},
    {Action::Press, "press", 2},
    {Action::Release, "release", 2},
    {Action::Press, "tap", 2}, // read as a press and a release
    {Action::MouseMove, "mouse-move", 2},
    {Action::MouseDown, "mouse-down", 2},
    {Action::MouseUp, "mouse-up", 2},
    {Action::FingerDown, "finger-down", 2},
    {Action::FingerMove, "finger-move", 2},
    {Action::FingerUp, "finger-up", 2},
    {Action::Resize, "resize", 2},
    {Action::Quit, "quit", 0},
    {Action::End, "end", 0},
}};

const ActionName* actionNamed(std::string_view name) {
    for (const auto& a : kActions)
        if (a.name == name) return &a;
    return nullptr;
}

bool isFingerAction(Action a) {
    return a == Action::FingerDown || a == Action::FingerMove || a == Action::FingerUp;
}

// The shortest text that reads back as the same float: a replay must feed the game the very same points.
std::string shortest(float value) {
    // to_chars writes no terminating zero, so the string ends at result.ptr.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

InputScript InputScript::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw InputScriptError("cannot read the input file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

InputScript InputScript::parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    // Equal frames pass, so several events may share a frame and keep their order in the text.
    long long lastFrame = 0;
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string where = name + ":" + std::to_string(number) + ": ";
        const std::string content = raw.substr(0, raw.find('#'));
        std::istringstream words(content);
        std::string frameWord, actionWord;
        if (!(words >> frameWord)) continue; // blank or a comment
        ScriptEvent event;
        // Counts the characters stoll took: "12x" gives 2 of 3 and is refused, and a failed
        // conversion resets it to 0, which no non-empty word matches.
        size_t used = 0;
        try {
            event.frame = std::stoll(frameWord, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != frameWord.size() || event.frame < 0)
            throw InputScriptError(where + "a line starts with its frame number, not \"" + frameWord + "\"");
        if (event.frame < lastFrame) throw InputScriptError(where + "frames must not go backwards");
        lastFrame = event.frame;
        if (!(words >> actionWord)) throw InputScriptError(where + "no action after the frame number");
        const ActionName* action = actionNamed(actionWord);
        if (!action) throw InputScriptError(where + "unknown action \"" + actionWord + "\"");
        event.action = action->action;
        if (action->arguments == 2 && !(words >> event.x >> event.y))
            throw InputScriptError(where + "\"" + actionWord + "\" needs two numbers");
        std::string extra;
        if (words >> extra) throw InputScriptError(where + "unexpected \"" + extra + "\"");
        if (isFingerAction(event.action) && (event.x < 0 || event.x > 1 || event.y < 0 || event.y > 1))
            throw InputScriptError(where + "a finger is placed 0..1 across the window");
        if (event.action == Action::Resize && (event.x < 1 || event.y < 1))
            throw InputScriptError(where + "a window is at least 1 x 1");
        // The end is kept as a frame, not as an event. Reading goes on after it, and a later end
        // line replaces it.
        if (event.action == Action::End) {
            script.endFrame_ = event.frame;
            continue;
        }
        script.events_.push_back(event);
        // The word is compared because the action is already Press: "10 tap 3 4" stores a Press
        // and a Release, both at frame 10 and point 3, 4.
        if (actionWord == "tap") {
            event.action = Action::Release;
            script.events_.push_back(event);
        }
    }
    return script;
}

// A Press is written as "press", never "tap", since its release is an event with its own line:
// frame 7 at 1.5, 20 gives "7 press 1.5 20".
std::string InputScript::line(const ScriptEvent& event) {
    std::string_view name;
    for (const auto& a : kActions)
        if (a.action == event.action && a.name != "tap") {
            name = a.name;
            break;
        }
    std::string out = std::to_string(event.frame) + ' ' + std::string(name);
    if (event.action != Action::Quit && event.action != Action::End)
        out += ' ' + shortest(event.x) + ' ' + shortest(event.y);
    return out;
}

} // namespace engine
