#pragma once
// WindowTest: the base of the tests that open a real window. Without a display they are skipped, unless the
// run was meant to have one (SMITHYARD_DISPLAY_REQUIRED, set when ctest starts them under xvfb-run): then a
// virtual display that did not start is a failure, never a quiet skip.
#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if ((display && *display) || std::getenv("SDL_VIDEODRIVER")) return;
        if (std::getenv("SMITHYARD_DISPLAY_REQUIRED")) FAIL() << "the virtual display did not start";
        GTEST_SKIP() << "no display: these tests need X (xvfb-run) or SDL_VIDEODRIVER=offscreen";
    }
    // Whether a fixture's own set-up should go on after this one's.
    static bool hasDisplay() { return !IsSkipped() && !HasFatalFailure(); }
};

} // namespace testing_support
