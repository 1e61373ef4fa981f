/*
 * Checks the parser for simulator settings and the packet simulator those settings drive. Settings
 * text is parsed, printed and parsed again, and bad text must give no settings but a reason.
 * Packets go in through Submit at hand-made time points and come out through TakeDue, so simulated
 * minutes pass without any waiting. RunThrough turns a whole run into a list of packet numbers,
 * which the tests of rates and of the untouched path compare and count.
 */
#include "platform/multiplayer/net_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using platform::NetSimSettings;
using platform::NetworkSimulator;
using namespace std::chrono_literals;
using Time = NetworkSimulator::Clock::time_point;

TEST(NetSimParse, AcceptsEveryKeyAndRefusesWhatIsNotASetting) {
  std::string error;
  auto s = platform::ParseNetSim("latency=120,jitter=30,loss=0.1,duplicate=0.02,reorder=0.05,seed=9", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->latencyMs, 120);
  EXPECT_EQ(s->jitterMs, 30);
  EXPECT_DOUBLE_EQ(s->loss, 0.1);
  EXPECT_DOUBLE_EQ(s->duplicate, 0.02);
  EXPECT_DOUBLE_EQ(s->reorder, 0.05);
  EXPECT_EQ(s->seed, 9u);
  EXPECT_EQ(platform::ParseNetSim(s->ToString(), &error)->ToString(), s->ToString());
  ASSERT_TRUE(platform::ParseNetSim("", &error));
  EXPECT_FALSE(platform::ParseNetSim("", &error)->Active());

  const std::pair<const char*, const char*> bad[] = {
      {"latency=abc", "latency \"abc\" is not a number"},
      {"latency=-1", "latency must be from 0 to 60000 ms"},
      {"loss=1.5", "loss is a chance from 0 to 1"},
      {"loss=nan", "loss \"nan\" is not a number"},
      {"lag=5", "unknown key \"lag\""},
      {"latency", "\"latency\" is not key=value"},
      {"latency=1,latency=2", "\"latency\" given twice"},
      {"latency=1,", "a trailing comma"},
      {"seed=-3", "seed \"-3\" is not a whole number"},
      {"jitter=", "jitter \"\" is not a number"},
  };
  for (auto [text, why] : bad) {
    // A message left from the case before could satisfy the search below when this one wrote none.
    error.clear();
    EXPECT_FALSE(platform::ParseNetSim(text, &error)) << text;
    EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
  }
}

// Sends `n` numbered one-byte packets, one a millisecond, and collects them
// as they come due.
std::vector<int> RunThrough(const NetSimSettings& s, int n, NetworkSimulator* keep = nullptr) {
  NetworkSimulator sim(s);
  Time t{};
  std::vector<int> out;
  for (int i = 0; i < n; ++i, t += 1ms) {
    // The number is split into low and high byte: 300 goes out as 44 and 1 and is read back as 44
    // + 256 * 1. Numbers stay distinct up to 65535.
    sim.Submit({static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256)}, t);
    for (auto& p : sim.TakeDue(t)) out.push_back(p[0] + 256 * p[1]);
  }
  // The loop ends with delayed packets still in flight; a jump of two minutes makes them due.
  for (auto& p : sim.TakeDue(t + 120s)) out.push_back(p[0] + 256 * p[1]);
  if (keep) *keep = sim;
  return out;
}

TEST(NetworkSimulator, DelaysEveryPacketByTheLatencyWithinTheJitter) {
  NetSimSettings s;
  s.latencyMs = 100;
  s.jitterMs = 20;
  NetworkSimulator sim(s);
  Time t0{};
  // All go in at the same instant, so 100 ms give or take 20 puts each due time between 80 and 120
  // ms.
  for (int i = 0; i < 200; ++i) sim.Submit({1}, t0);
  EXPECT_TRUE(sim.TakeDue(t0 + 79ms).empty());
  auto next = sim.NextDue();
  ASSERT_TRUE(next);
  EXPECT_GE(*next, t0 + 80ms);
  EXPECT_EQ(sim.TakeDue(t0 + 120ms).size(), 200u);
  EXPECT_EQ(sim.InFlight(), 0u);
}

TEST(NetworkSimulator, LosesDuplicatesAndReordersAtTheGivenRatesAndRepeatsForASeed) {
  NetSimSettings s;
  s.latencyMs = 50;
  s.loss = 0.25;
  s.duplicate = 0.1;
  s.reorder = 0.1;
  s.seed = 42;
  const int n = 20000;
  NetworkSimulator sim(s);
  auto out = RunThrough(s, n, &sim);
  EXPECT_EQ(out, RunThrough(s, n)) << "the same seed, the same run";
  s.seed = 43;
  EXPECT_NE(out, RunThrough(s, n));

  const auto& st = sim.stats();
  EXPECT_NEAR(static_cast<double>(st.dropped) / n, 0.25, 0.02);
  EXPECT_NEAR(static_cast<double>(st.duplicated) / n, 0.075, 0.01) << "a tenth of the packets not lost";
  EXPECT_EQ(out.size(), st.submitted - st.dropped + st.duplicated);
  std::map<int, int> seen;
  for (int v : out) ++seen[v];
  int twice = 0;
  for (auto [v, count] : seen) twice += count == 2 ? 1 : 0;
  // A duplicated packet comes out exactly twice, never more. The count works because 20000 numbers
  // fit the two bytes without repeating.
  EXPECT_EQ(static_cast<std::uint64_t>(twice), st.duplicated);
  int inversions = 0;
  // Counts each place where a number is lower than the one just before it; more than 400 are
  // wanted from 20000 packets.
  for (std::size_t i = 1; i < out.size(); ++i) inversions += out[i] < out[i - 1] ? 1 : 0;
  EXPECT_GT(inversions, n / 50) << "held-back packets arrive after later ones";
}

TEST(NetworkSimulator, WithNothingSetPassesEveryPacketAtOnceInOrder) {
  auto out = RunThrough(NetSimSettings{}, 500);
  std::vector<int> expected(500);
  for (int i = 0; i < 500; ++i) expected[i] = i;
  EXPECT_EQ(out, expected);
}

}  // namespace
