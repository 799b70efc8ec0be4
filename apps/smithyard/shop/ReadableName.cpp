/*
 * Turns an object's name into lower-case words, those words into a file-safe key, and a number
 * with a noun into a phrase.
 */
#include "apps/smithyard/shop/ReadableName.h"

#include <cctype>

namespace smithyard {

// A space goes before a capital that follows a non-capital and before the first digit of a run, so
// "Clerk12" gives "clerk 12" while neighbouring capitals stay together.
std::string ReadableName::words(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character tests need an unsigned value; a negative char would be undefined
        // behaviour.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const unsigned char before = i ? static_cast<unsigned char>(name[i - 1]) : ' ';
        const bool startsWord = i > 0 && ((std::isupper(c) && !std::isupper(before)) ||
                                          (std::isdigit(c) && !std::isdigit(before)));
        // An underscore has already become a space, so "Clerk_1" gets one space, not two.
        if (startsWord && !out.empty() && out.back() != ' ') out += ' ';
        out += c == '_' ? ' ' : static_cast<char>(std::tolower(c));
    }
    return out;
}

std::string ReadableName::key(const std::string& words) {
    std::string out;
    for (char c : words)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

std::string ReadableName::counted(long count, const std::string& noun) {
    if (count == 0) return "no " + noun;
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace smithyard
