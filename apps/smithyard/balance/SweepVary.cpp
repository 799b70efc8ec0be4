/*
 * Turns the text of --vary into variants, one override each. variants() checks the target once,
 * then pastes each text from values() behind it and parses the result as an override. values()
 * reads what follows the '=' as a range when it contains "..", else as a comma list. Whatever is
 * refused here leaves as an OverrideError that quotes the option.
 */
#include "apps/smithyard/balance/SweepVary.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <optional>

namespace smithyard {

namespace {

// stod stops at the first character it cannot use, so "50x" would read as 50: the whole text must
// be used up. It also accepts "inf" and "nan", which isfinite refuses.
std::optional<double> numberOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// 0.1 * 3 is 0.30000000000000004: values are written as a person would type them.
std::string written(double v) {
    // Nine decimals are kept, and a negative zero becomes plain 0 so that no value reads "-0".
    const double tidy = std::round(v * 1e9) / 1e9;
    return fmt::format("{}", tidy == 0 ? 0.0 : tidy);
}

std::vector<std::string> rangeValues(const std::string& range, const std::string& whole) {
    const size_t dots = range.find(".."), slash = range.find('/');
    // In "50..300/50" dots is 2 and slash is 7, so FROM is "50", TO is the 3 characters from 4 on,
    // "300", and STEP is "50". The caller has already found the "..".
    const auto from = numberOf(range.substr(0, dots));
    const auto to =
        slash == std::string::npos ? std::nullopt : numberOf(range.substr(dots + 2, slash - dots - 2));
    const auto step = slash == std::string::npos ? std::nullopt : numberOf(range.substr(slash + 1));
    if (!from || !to || !step || *step <= 0 || *from > *to)
        throw OverrideError(
            "--vary " + whole +
            ": a range is FROM..TO/STEP with FROM at most TO and STEP above 0, e.g. 50..300/50");
    // 0.3 / 0.1 comes out just below 3, and the 1e-9 lifts it over, so 0..0.3/0.1 gives 4 values.
    // A TO that is off the steps is left out: 0..10/4 gives 0, 4 and 8.
    const double count = std::floor((*to - *from) / *step + 1e-9) + 1;
    // Compared as a double, before the cast below, since a tiny step can give a count too large
    // for size_t.
    if (count > static_cast<double>(SweepVary::kMostValues))
        throw OverrideError(
            fmt::format("--vary {}: {} values, more than {}", whole, count, SweepVary::kMostValues));
    std::vector<std::string> out;
    // Each value is computed from its index, so rounding errors do not add up along the range.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        out.push_back(written(*from + static_cast<double>(i) * *step));
    return out;
}

std::string nameOf(const std::string& field, const std::string& value) {
    const std::string raw = field.substr(field.rfind('.') + 1) + "-" + value; // rfind: npos + 1 is 0
    std::string name;
    for (char c : raw)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ? c : '_';
    return name;
}

} // namespace

std::vector<std::string> SweepVary::values(const std::string& text) {
    const size_t equals = text.find('=');
    const std::string list = equals == std::string::npos ? "" : text.substr(equals + 1);
    if (list.find("..") != std::string::npos) return rangeValues(list, text);
    std::vector<std::string> out;
    size_t start = 0;
    // The <= allows one more turn at the very end, so "a,b," yields an empty third value and is
    // refused, as is an empty list.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        out.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (out.back().empty()) throw OverrideError("--vary " + text + ": an empty value in the list");
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() > kMostValues)
        throw OverrideError(fmt::format("--vary {}: more than {} values", text, kMostValues));
    return out;
}

std::vector<Variant> SweepVary::variants(const std::string& text) {
    if (text.find('=') == std::string::npos) Override::parse(text); // says what the shape is
    const std::string target = text.substr(0, text.find('='));
    const Override shape = Override::parse(target + "=0"); // the target's shape, checked as --set checks it
    std::vector<Variant> out;
    for (const std::string& value : values(text)) {
        Variant v{nameOf(shape.field, value), {Override::parse(target + "=" + value)}};
        // The name is also the folder of the variant's runs (SweepRunCheck::dirOf), so two
        // variants must not share one.
        for (const Variant& before : out)
            if (before.name == v.name)
                throw OverrideError("--vary " + text + ": the value " + value + " is given twice");
        out.push_back(std::move(v));
    }
    return out;
}

} // namespace smithyard
