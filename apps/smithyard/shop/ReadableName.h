#pragma once
// ReadableName: the shop's object names as the README says them ("CastingForge" -> "casting forge",
// "Clerk1" -> "clerk 1"), as keys for files ("clerk 1" -> "clerk_1"), and counted ("3 clerks").
#include <string>

namespace smithyard {

class ReadableName {
public:
    static std::string words(const std::string& objectName);
    static std::string key(const std::string& words);
    // "no clerk", "1 clerk", "3 clerks"
    static std::string counted(long count, const std::string& noun);
};

} // namespace smithyard
