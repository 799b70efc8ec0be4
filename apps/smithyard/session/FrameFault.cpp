#include "apps/smithyard/session/FrameFault.h"

#include "engine/core/ComponentFault.h"

#include <exception>

namespace smithyard {

// The fault is made only once something was thrown: the frame runs sixty times a simulated second.
std::optional<FrameFault> FrameFault::during(const std::function<void()>& frame) {
    try {
        frame();
        return std::nullopt;
    } catch (const engine::ComponentFault& e) {
        FrameFault fault;
        fault.component = e.component();
        fault.object = e.object();
        fault.problem = e.problem();
        fault.message_ = e.what();
        return fault;
    } catch (const std::exception& e) {
        FrameFault fault;
        fault.problem = e.what();
        fault.message_ = std::string("the frame, outside any component: ") + e.what();
        return fault;
    } catch (...) {
        FrameFault fault;
        fault.problem = "an error that tells nothing of itself";
        fault.message_ = "the frame, outside any component: " + fault.problem;
        return fault;
    }
}

} // namespace smithyard
