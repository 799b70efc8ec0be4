#pragma once

// A local stand-in for the publisher's advertising and analytics SDK. The game initialises it once when its
// manager is created and waits for the ready call; here that call comes at once and nothing leaves the
// machine. The scene owns one, so tests can see whether and how often it was initialised.

#include <functional>

namespace engine {

class PublisherSdk {
public:
    // The SDK is reached through an interface object; the stand-in is its own.
    PublisherSdk& interfaceObject() { return *this; }

    void setReadyListener(std::function<void()> listener) { readyListener_ = std::move(listener); }
    void initialize();

    bool initialized() const { return initializeCalls_ > 0; }
    int initializeCalls() const { return initializeCalls_; }

private:
    std::function<void()> readyListener_;
    int initializeCalls_ = 0;
};

} // namespace engine
