/*
 * Checks how a total player count is split over hosts, each limited in peers, by running a table
 * of plans and testing both the exact host count and the bounds between the plan's fields.
 */
#include "relay/host_plan.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace relay {
namespace {

TEST(HostPlan, HostsHoldThePlayersWithinTheirPeersAndKeepPeersToRefuseWith) {
  struct Case {
    int maxPlayers, maxPeersPerHost, minHosts;
    int hosts;  // expected
  };
  const Case cases[] = {
      {20000, 4095, 1, 6},  // the defaults: more than ENet's 4095 a host times four
      {16000, 4095, 1, 5},  {2, 4095, 1, 1},     {4, 4095, 2, 2},
      {1000, 100, 1, 13},   {20000, 4095, 8, 8}, {200000, 4095, 1, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxPlayers) + " players, " + std::to_string(c.maxPeersPerHost) + " peers, " +
                 std::to_string(c.minHosts) + " hosts at least");
    const HostPlan plan = PlanHosts(c.maxPlayers, c.maxPeersPerHost, c.minHosts);
    EXPECT_EQ(plan.hosts, c.hosts);
    EXPECT_GE(plan.hosts * plan.share, c.maxPlayers);
    // An eighth more than the total: 20000 players need 22500 places. Five hosts of 4095 peers
    // give just 20475, so the first case takes six.
    EXPECT_GE(plan.hosts * plan.playersPerHost, c.maxPlayers + c.maxPlayers / 8) << "no room for uneven placement";
    EXPECT_GT(plan.peersPerHost, plan.playersPerHost) << "no peer left to say the host is full";
    EXPECT_LE(plan.peersPerHost, c.maxPeersPerHost);
  }
  // Totals that cannot be planned throw: 300000 players is too many where 200000 still gets 59
  // hosts, and two peers a host is too few.
  EXPECT_THROW(PlanHosts(300000, 4095, 1), std::invalid_argument);
  EXPECT_THROW(PlanHosts(10, 2, 1), std::invalid_argument);
}

}  // namespace
}  // namespace relay
