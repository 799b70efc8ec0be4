#pragma once
// NearestNames: the few known names closest to one that was mistyped, closest first, for a message that
// says what was meant ("nearest: clerk 2, clerk 3").
#include <string>
#include <vector>

namespace smithyard {

class NearestNames {
public:
    // ", nearest: a, b, c", or empty when there are no names.
    static std::string to(const std::string& asked, std::vector<std::string> names, size_t most = 3);
    // Edits from one name to the other, letters compared without case.
    static size_t editDistance(const std::string& a, const std::string& b);
};

} // namespace smithyard
