/*
 * Ranks known names by Levenshtein distance to the one asked for, ignoring case, and joins the
 * closest few into the tail of an error message.
 */
#include "apps/smithyard/session/NearestNames.h"

#include <algorithm>
#include <cctype>

namespace smithyard {

size_t NearestNames::editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal holds the previous row's value at j - 1, which row[j - 1] no longer has. "cat"
        // against "Cart" gives 1: the C matches without case and the r is one insertion.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string NearestNames::to(const std::string& asked, std::vector<std::string> names, size_t most) {
    if (names.empty()) return "";
    // The sort is stable, so names at equal distance keep the order the caller gave them.
    std::stable_sort(names.begin(), names.end(), [&](const std::string& x, const std::string& y) {
        return editDistance(asked, x) < editDistance(asked, y);
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.size() > most) names.resize(most);
    std::string out = "; nearest: ";
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? ", " : "") + names[i];
    return out;
}

} // namespace smithyard
