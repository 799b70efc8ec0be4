#include "engine/util/PublisherSdk.h"

namespace engine {

// Every call reports ready, as the real SDK does for a listener registered before a repeated initialise.
void PublisherSdk::initialize() {
    ++initializeCalls_;
    if (readyListener_) readyListener_();
}

} // namespace engine
