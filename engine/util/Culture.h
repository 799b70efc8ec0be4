#pragma once

// A culture tells how numbers are written for a player: the digit-grouping separator and the decimal point.
// Separators are UTF-8 strings because some cultures group with a character outside ASCII.
//
// The built-ins are "en-US" (12,345.6), "de-DE" (12.345,6) and "fr-FR" (12 345,6 grouped with U+202F NARROW
// NO-BREAK SPACE, the separator French typography and current culture data use). The process has one current
// culture, "en-US" until set; it is presentation only and never feeds game logic.

#include <string>
#include <string_view>

namespace engine {

class Culture {
public:
    Culture(std::string name, std::string groupSeparator, std::string decimalPoint);

    const std::string& name() const { return name_; }
    const std::string& groupSeparator() const { return groupSeparator_; }
    const std::string& decimalPoint() const { return decimalPoint_; }

    static const Culture& enUS();
    static const Culture& deDE();
    static const Culture& frFR();
    // Throws std::invalid_argument naming the culture when it is not a built-in.
    static const Culture& byName(std::string_view name);

    static const Culture& current();
    static void setCurrent(const Culture& culture);

private:
    std::string name_;
    std::string groupSeparator_;
    std::string decimalPoint_;
};

} // namespace engine
