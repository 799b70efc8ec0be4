#pragma once
// FrameFault: a fault of the game that ended a frame, told in one line that names the component, its
// object and what went wrong:
//     Door on "Shop/Door" (onTriggerEnter): no Animator on the door
// The headless run and the window both run their frames through `during`, so a fault ends either the same
// way: the message, the report so far, the save as the game last wrote it, and exit code 6.
#include "apps/smithyard/session/ExitCodes.h"

#include <functional>
#include <optional>
#include <string>

namespace smithyard {

class FrameFault {
public:
    static constexpr int kExitCode = kExitFault;

    // Runs `frame`; whatever it throws comes back as the fault, and nothing otherwise.
    static std::optional<FrameFault> during(const std::function<void()>& frame);

    std::string component; // its type, empty when no component was running
    std::string object;    // its object's path, empty as well then
    std::string problem;   // what went wrong
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

} // namespace smithyard
