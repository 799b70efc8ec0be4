/*
 * Cuts the text into object path, component, field and value, then reads the value with the
 * content's own JSON reader. A text that does not fit is thrown as an OverrideError quoting it
 * whole. Whether the object or field exists is not asked here.
 */
#include "apps/smithyard/session/Override.h"

#include "engine/core/ContentError.h"
#include "engine/core/ContentReader.h"

#include <cctype>

namespace smithyard {

Override Override::parse(const std::string& text) {
    const auto shape = [&](const std::string& what) {
        return OverrideError("--set " + text + ": " + what +
                             " (the shape is OBJECT_PATH:Component.field=VALUE, e.g. "
                             "HUD/ShopPanel/Clerk1:Slot.price=100)");
    };
    // The first "=" splits, so a value may hold more of them: A:B.c=x=y has the value x=y.
    const size_t equals = text.find('=');
    if (equals == std::string::npos) throw shape("no \"=\" before the value");
    const std::string target = text.substr(0, equals);
    // The last colon splits, so the object path may hold colons; one in the value is already cut
    // off.
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0) throw shape("no object path before \":\"");
    const std::string member = target.substr(colon + 1);
    // The first dot splits, so Slot.currency.initialCoin is component Slot, field
    // currency.initialCoin.
    const size_t dot = member.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
        throw shape("no Component.field after \":\"");
    Override o;
    o.text = text;
    o.objectPath = target.substr(0, colon);
    o.component = member.substr(0, dot);
    o.field = member.substr(dot + 1);
    const std::string value = text.substr(equals + 1);
    if (value.empty()) throw shape("no value after \"=\"");
    // Read as the content itself is read: a number past what a double holds (1e400), or nesting too deep,
    // is a mistake of the value, not a crash.
    try {
        o.value = engine::ContentReader::parseJson(value, "the value");
    } catch (const engine::ContentError& e) {
        // The first character decides what a failed parse means: 1e400 is refused as a number, [1,
        // as broken JSON, and clerk becomes a string.
        const char first = value.front();
        const bool looksStructured = first == '[' || first == '{' || first == '"';
        const bool looksNumeric =
            std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.';
        if (looksNumeric)
            throw OverrideError("--set " + text + ": the value " + value +
                                " is not a number a field can hold");
        if (looksStructured) throw shape("the value " + e.problem());
        o.value = value; // a bare word
    }
    return o;
}

} // namespace smithyard
