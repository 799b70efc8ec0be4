#pragma once
// Override: one `--set OBJECT_PATH:Component.field=VALUE` from the command line. The value is JSON
// (`100`, `true`, `[...]`, `"text"`); a bare word that is not JSON is taken as a string.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace smithyard {

class OverrideError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Override {
    std::string text;       // as written, for messages and the summary
    std::string objectPath; // "HUD/ShopPanel/Clerk1", or a name found once in the scene
    std::string component;  // "Slot"
    std::string field;      // "price", or a field inside a record: "currency.initialCoin"
    nlohmann::json value;

    // Throws OverrideError when the text has not the shape PATH:Component.field=VALUE.
    static Override parse(const std::string& text);
};

using Overrides = std::vector<Override>;

} // namespace smithyard
