// Every number the relay takes on its command line, at each end of its range
// and one past it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <stdexcept>

#include "relay/relay_options.h"

namespace relay {
namespace {

TEST(RelayOptionLimits, EachNumberAtItsEndsIsTakenAndOnePastIsRefused) {
  struct Case {
    const char* option;
    long min;
    long max;
    // The value as the parsed options hold it; "HOST:" is put before a port.
    std::function<long(const RelayOptions&)> value;
    const char* prefix = "";
    // Options given with it, where another option bounds its range.
    std::vector<std::string> with = {};
  };
  const std::vector<Case> cases = {
      {"--listen", 0, 65535, [](const RelayOptions& o) { return long{o.port}; }, "127.0.0.1:"},
      {"--metrics-listen", 0, 65535, [](const RelayOptions& o) { return long{o.metricsPort}; }, "127.0.0.1:"},
      {"--directory", 0, 65535, [](const RelayOptions& o) { return long{o.directoryPort}; }, "redis://127.0.0.1:"},
      {"--threads", 1, 64, [](const RelayOptions& o) { return long{o.threads}; }},
      // A host for one player keeps room beyond it (an eighth of its share and
      // peers to refuse with): three peers at the fewest.
      {"--max-peers-per-host", 3, 4095, [](const RelayOptions& o) { return long{o.maxPeersPerHost}; }, "",
       {"--max-players", "1"}},
      {"--player-ttl-ms", 0, 86400000, [](const RelayOptions& o) { return static_cast<long>(o.playerTtlMs); }},
      {"--empty-room-ttl-ms", 0, 86400000, [](const RelayOptions& o) { return static_cast<long>(o.emptyRoomTtlMs); }},
      {"--max-messages-per-second", 10, 65535, [](const RelayOptions& o) { return long{o.maxMessagesPerSecond}; }},
      {"--rooms-per-peer", 1, 1000, [](const RelayOptions& o) { return long{o.roomsPerPeer}; }},
      {"--peer-timeout-ms", 500, 120000, [](const RelayOptions& o) { return static_cast<long>(o.peerTimeoutMs); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    auto parse = [&](long v) {
      std::vector<std::string> args = {c.option, c.prefix + std::to_string(v)};
      args.insert(args.end(), c.with.begin(), c.with.end());
      return ParseRelayOptions(args);
    };
    EXPECT_EQ(c.value(parse(c.min)), c.min);
    EXPECT_EQ(c.value(parse(c.max)), c.max);
    EXPECT_THROW(parse(c.min - 1), std::invalid_argument);
    EXPECT_THROW(parse(c.max + 1), std::invalid_argument);
  }
}

}  // namespace
}  // namespace relay
