/*
 * Keeps one current culture for the process beside three built-in ones, each a function-local
 * static made on first use. Setting the current culture assigns into the same object, so a
 * reference from current() stays valid and reads the new values.
 */
#include "engine/util/Culture.h"

#include <stdexcept>

namespace engine {

namespace {

Culture& currentCulture() {
    static Culture culture = Culture::enUS();
    return culture;
}

} // namespace

Culture::Culture(std::string name, std::string groupSeparator, std::string decimalPoint)
    : name_(std::move(name)), groupSeparator_(std::move(groupSeparator)),
      decimalPoint_(std::move(decimalPoint)) {
    // The members are checked and named here, since the parameters have already been moved from.
    if (decimalPoint_.empty())
        throw std::invalid_argument("culture '" + name_ + "' has an empty decimal point");
}

const Culture& Culture::enUS() {
    static const Culture culture("en-US", ",", ".");
    return culture;
}

const Culture& Culture::deDE() {
    static const Culture culture("de-DE", ".", ",");
    return culture;
}

const Culture& Culture::frFR() {
    static const Culture culture("fr-FR", "\u202F", ",");
    return culture;
}

const Culture& Culture::byName(std::string_view name) {
    // Names must match exactly, case included: "en-us" throws.
    for (const Culture* culture : {&enUS(), &deDE(), &frFR()})
        if (culture->name() == name) return *culture;
    throw std::invalid_argument("unknown culture '" + std::string(name) + "' (known: en-US, de-DE, fr-FR)");
}

const Culture& Culture::current() {
    return currentCulture();
}

void Culture::setCurrent(const Culture& culture) {
    currentCulture() = culture;
}

} // namespace engine
