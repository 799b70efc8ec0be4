#pragma once
// LayerNames: the names of the 32 layers an object can be on; "Default" is 0 and "UI" is 5, and content
// may name more.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class LayerNames {
public:
    LayerNames();

    int named(std::string_view name) const; // -1 when no layer has the name
    int add(std::string name);              // the layer's index, the existing one if the name is known

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> indexOf_; // so that naming many layers takes no quadratic time
    size_t firstFree_ = 0;
};

} // namespace engine
