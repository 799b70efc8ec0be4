#pragma once
// ContentHash: a short fingerprint of the shop as read (before any override), so a summary says which
// content it was played on. It hashes the JSON's compact form: spacing and key order in the file do not
// matter, and the file is read once (it may be a pipe).
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace smithyard {

class ContentHash {
public:
    // "fnv1a64:0123456789abcdef"
    static std::string of(const nlohmann::json& content);
};

} // namespace smithyard
