/*
 * Checks that a forced reachability overrides the reported one while interfaces() keeps its
 * answer, and that lifting it brings the machine's own answer back.
 */
#include "engine/platform/Network.h"

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

TEST(NetworkTest, AForcedAnswerHoldsUntilItIsLifted) {
    const Reachability machine = Network::interfaces();
    for (Reachability forced :
         {Reachability::NotReachable, Reachability::CarrierData, Reachability::LocalAreaNetwork}) {
        SCOPED_TRACE(int(forced));
        Network::force(forced);
        EXPECT_EQ(Network::reachability(), forced);
        EXPECT_EQ(Network::reachable(), forced != Reachability::NotReachable);
        EXPECT_EQ(Network::forced(), forced);
        EXPECT_EQ(Network::interfaces(), machine);  // what the machine says is not changed
    }
    // An empty optional lifts the force, which is static state and would otherwise carry over into
    // later tests.
    Network::force(std::nullopt);
    EXPECT_FALSE(Network::forced());
    EXPECT_EQ(Network::reachability(), machine);
}

}  // namespace
}  // namespace kestrel::engine
