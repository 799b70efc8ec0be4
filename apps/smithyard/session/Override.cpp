#include "apps/smithyard/session/Override.h"

namespace smithyard {

Override Override::parse(const std::string& text) {
    const auto shape = [&](const std::string& what) {
        return OverrideError("--set " + text + ": " + what +
                             " (the shape is OBJECT_PATH:Component.field=VALUE, e.g. "
                             "HUD/ShopPanel/Clerk1:Slot.price=100)");
    };
    const size_t equals = text.find('=');
    if (equals == std::string::npos) throw shape("no \"=\" before the value");
    const std::string target = text.substr(0, equals);
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0) throw shape("no object path before \":\"");
    const std::string member = target.substr(colon + 1);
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
    try {
        o.value = nlohmann::json::parse(value);
    } catch (const nlohmann::json::parse_error&) {
        const bool looksStructured = value.front() == '[' || value.front() == '{' || value.front() == '"';
        if (looksStructured) throw shape("the value is not valid JSON");
        o.value = value; // a bare word
    }
    return o;
}

} // namespace smithyard
