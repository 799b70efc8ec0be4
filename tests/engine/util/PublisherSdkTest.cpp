/*
 * Checks that initialising, directly or through the interface object, updates one shared record
 * and calls the ready listener before returning.
 */
#include "engine/util/PublisherSdk.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PublisherSdkTest, InitializeRecordsTheCallAndReportsReadyAtOnce) {
    PublisherSdk sdk;
    int ready = 0;
    sdk.interfaceObject().setReadyListener([&] { ++ready; });
    EXPECT_FALSE(sdk.initialized());
    EXPECT_EQ(ready, 0);

    sdk.interfaceObject().initialize();
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(sdk.initializeCalls(), 1);
    EXPECT_EQ(ready, 1);

    // A repeated call is counted and reported again, and the direct call reaches the listener set
    // through the interface object.
    sdk.initialize();
    EXPECT_EQ(sdk.initializeCalls(), 2);
    EXPECT_EQ(ready, 2);
}

TEST(PublisherSdkTest, InitializeWithoutListenerStillRecords) {
    PublisherSdk sdk;
    sdk.initialize();
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(sdk.initializeCalls(), 1);
}

} // namespace
} // namespace engine
