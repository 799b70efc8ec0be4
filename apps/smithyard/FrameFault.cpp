/*
 * Runs one frame and turns whatever it throws into a FrameFault, so that no exception reaches the
 * caller.
 */
#include "apps/smithyard/FrameFault.h"

#include "engine/core/ComponentFault.h"

#include <exception>

namespace smithyard {

// Returns nothing when the frame ran through. Only a ComponentFault fills in component and object;
// for other errors they keep their initial values and the message says so.
std::optional<FrameFault> FrameFault::during(const std::function<void()>& frame) {
    FrameFault fault;
    try {
        frame();
        return std::nullopt;
    } catch (const engine::ComponentFault& e) {
        fault.component = e.component();
        fault.object = e.object();
        fault.problem = e.problem();
        fault.message_ = e.what();
    } catch (const std::exception& e) {
        fault.problem = e.what();
        fault.message_ = std::string("the frame, outside any component: ") + e.what();
    } catch (...) {
        fault.problem = "an error that tells nothing of itself";
        fault.message_ = "the frame, outside any component: " + fault.problem;
    }
    return fault;
}

} // namespace smithyard
