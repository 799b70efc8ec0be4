#pragma once
// InputRecorder: writes the pointer input a session gave the game, with the step that handled each action,
// in InputScript's format; `finish` adds the `end` line. A headless replay of the file feeds the game the
// same actions at the same steps, so it ends in the same state.
#include "front/window/PointerMapper.h"

#include <filesystem>
#include <fstream>

namespace front {

class InputRecorder {
public:
    explicit InputRecorder(const std::filesystem::path& file); // throws engine::InputScriptError
    void record(long long step, const PointerAction& action);
    void finish(long long steps); // throws engine::InputScriptError when the file could not be written

private:
    std::filesystem::path file_;
    std::ofstream out_;
};

} // namespace front
