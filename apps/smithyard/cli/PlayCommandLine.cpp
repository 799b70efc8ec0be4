/*
 * Registers the options of a windowed game on a CLI11 command, then turns the text they leave into
 * PlayOptions. CLI11 keeps references to the options and the text, so both must outlive the parse.
 * addOptions comes first, then the parse, then finish, and both methods let SessionCommandLine do
 * its share before their own.
 */
#include "apps/smithyard/cli/PlayCommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <stdexcept>

namespace smithyard {

namespace {

// "540x960" to its two numbers.
void parseSize(const std::string& text, PlayOptions& o) {
    const auto x = text.find('x');
    try {
        size_t usedW = 0, usedH = 0;
        if (x == std::string::npos) throw std::invalid_argument(text);
        const int w = std::stoi(text.substr(0, x), &usedW);
        const int h = std::stoi(text.substr(x + 1), &usedH);
        // Each count must cover its whole side: "540x960" has its x at 3, so usedW is 3 and usedH
        // is 7 - 3 - 1 = 3, while "540x960px" stops two characters short.
        if (usedW != x || usedH != text.size() - x - 1 || w < 64 || h < 64 || w > 16384 || h > 16384)
            throw std::invalid_argument(text);
        o.width = w;
        o.height = h;
    } catch (const std::logic_error&) {
        // std::stoi throws invalid_argument or out_of_range, both logic errors, so they end in
        // this message like the throws above.
        throw CLI::ValidationError("--size", "must be WIDTHxHEIGHT, each 64 to 16384, e.g. 540x960");
    }
}

// Digits only, 1 or more: a sign or a fraction would be read as some other count without a word.
std::string checkFrames(const std::string& text) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "1.5" stops at the dot, "-5" reads whole but is below 1, and a count too big for long long
    // sets error.
    if (!text.empty() && error == std::errc() && stop == end && value >= 1) return {};
    return "must be a whole number of frames, 1 or more";
}

} // namespace

void PlayCommandLine::addOptions(CLI::App& play, PlayOptions& o, Text& t) {
    SessionCommandLine::addOptions(play, o, t.session);
    play.add_option("--size", t.size, "the window's size")->type_name("WxH");
    play.add_flag("--fullscreen", o.fullscreen, "fill the screen");
    play.add_option("--frames", o.frames, "show N frames, one game step each, then save and quit")
        ->check(checkFrames, "")
        ->default_str("") // leaving the option out plays until the player quits; there is no count to show
        ->type_name("N");
    play.add_option("--screenshot", t.screenshot, "write the last frame shown to this PNG file")
        ->type_name("FILE");
    play.add_option("--input", t.input, "push the timed events of this file into the window")
        ->type_name("FILE");
    play.add_option("--record", t.record, "write the pointer input the game was given, step by step")
        ->type_name("FILE");
}

void PlayCommandLine::finish(PlayOptions& o, const Text& t) {
    SessionCommandLine::finish(o, t.session);
    parseSize(t.size, o);
    if (!t.screenshot.empty()) o.screenshot = t.screenshot;
    if (!t.input.empty()) o.input = t.input;
    if (!t.record.empty()) o.record = t.record;
}

} // namespace smithyard
