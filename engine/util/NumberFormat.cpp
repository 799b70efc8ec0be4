#include "engine/util/NumberFormat.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <locale>
#include <stdexcept>

namespace engine {

namespace {

// fmt groups with whatever numpunct facet the locale carries. We group with fixed ASCII marks and swap in the
// culture's separators afterwards, because numpunct<char> cannot carry a multi-byte separator such as U+202F,
// and because no system locale needs to be installed this way.
class GroupingMarks : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return '.'; }
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

const std::locale& groupingLocale() {
    static const std::locale locale(std::locale::classic(), new GroupingMarks);
    return locale;
}

std::string nonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Shortest round-trip text of |value| in fixed notation, e.g. "2.675", "120", "0.001".
template <class T> std::string shortestFixed(T magnitude) {
    // Wide enough for the longest fixed form of any double (about 330 characters near the denormals).
    // The float overload of to_chars gives the shortest digits that read back as the same float.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

// Adds one unit in the last place of a string of decimal digits; returns false when it carries out of the
// top.
bool incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// |value| rounded half away from zero to `decimals` places, as decimal text without grouping.
std::string roundedMagnitude(double magnitude, int decimals) {
    const std::string text = shortestFixed(magnitude);
    const auto point = text.find('.');
    std::string integerPart = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto keep = static_cast<std::size_t>(decimals);
    const bool roundUp = fraction.size() > keep && fraction[keep] >= '5';
    fraction.resize(keep, '0');
    if (roundUp && !incrementDigits(fraction) && !incrementDigits(integerPart)) integerPart.insert(0, "1");
    return fraction.empty() ? integerPart : integerPart + "." + fraction;
}

bool allZeroDigits(const std::string& text) {
    return text.find_first_of("123456789") == std::string::npos;
}

std::string withCultureMarks(const std::string& grouped, const Culture& culture) {
    std::string out;
    out.reserve(grouped.size() + 8);
    for (char c : grouped) {
        if (c == ',')
            out += culture.groupSeparator();
        else if (c == '.')
            out += culture.decimalPoint();
        else
            out += c;
    }
    return out;
}

} // namespace

std::string NumberFormat::formatN(double value, int decimals, const Culture& culture) {
    if (decimals < 0 || decimals > kMaxDecimals)
        throw std::invalid_argument("number format: " + std::to_string(decimals) +
                                    " decimals is outside 0.." + std::to_string(kMaxDecimals));
    if (!std::isfinite(value)) return nonFinite(value);

    const std::string magnitude = roundedMagnitude(std::fabs(value), decimals);
    const bool negative = std::signbit(value) && !allZeroDigits(magnitude);
    // Parsed back and grouped by fmt: a number with no more digits than we print comes back as the same text.
    double rounded = 0.0;
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), rounded);
    if (negative) rounded = -rounded;

    const std::string grouped = fmt::format(groupingLocale(), "{:.{}Lf}", rounded, decimals);
    return withCultureMarks(grouped, culture);
}

namespace {
template <class T> std::string plainText(T value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0) return "0";
    const std::string magnitude = shortestFixed(std::fabs(value));
    return value < 0 ? "-" + magnitude : magnitude;
}
} // namespace

std::string NumberFormat::plainDecimal(double value) {
    return plainText(value);
}

std::string NumberFormat::plainFloat(float value) {
    return plainText(value);
}

} // namespace engine
