#include "relay/relay_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace relay {
namespace {

TEST(RelayOptions, DefaultsAndEveryOption) {
  RelayOptions d = ParseRelayOptions({});
  EXPECT_EQ(d.host, "127.0.0.1");
  EXPECT_EQ(d.port, 8450);
  EXPECT_EQ(d.advertise, "127.0.0.1");
  EXPECT_EQ(d.threads, 1);
  EXPECT_EQ(d.maxPlayers, 20000);
  EXPECT_EQ(d.metricsPort, -1);
  EXPECT_TRUE(d.backendUrl.empty());
  EXPECT_TRUE(d.directoryHost.empty());

  RelayOptions o = ParseRelayOptions({"--listen",
                                      "0.0.0.0:9000",
                                      "--advertise",
                                      "relay.example",
                                      "--threads",
                                      "4",
                                      "--metrics-listen",
                                      "127.0.0.1:9100",
                                      "--backend",
                                      "http://127.0.0.1:8440",
                                      "--directory",
                                      "redis://10.0.0.5:6379",
                                      "--player-ttl-ms",
                                      "0",
                                      "--empty-room-ttl-ms",
                                      "500",
                                      "--max-messages-per-second",
                                      "50",
                                      "--rooms-per-peer",
                                      "1",
                                      "--max-players",
                                      "1000",
                                      "--max-peers-per-host",
                                      "100",
                                      "--peer-timeout-ms",
                                      "800"});
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.advertise, "relay.example");
  EXPECT_EQ(o.threads, 4);
  EXPECT_EQ(o.metricsPort, 9100);
  EXPECT_EQ(o.backendUrl, "http://127.0.0.1:8440");
  EXPECT_EQ(o.directoryHost, "10.0.0.5");
  EXPECT_EQ(o.directoryPort, 6379);
  EXPECT_EQ(o.playerTtlMs, 0u);
  EXPECT_EQ(o.emptyRoomTtlMs, 500u);
  EXPECT_EQ(o.maxMessagesPerSecond, 50);
  EXPECT_EQ(o.roomsPerPeer, 1);
  EXPECT_EQ(o.maxPlayers, 1000);
  EXPECT_EQ(o.maxPeersPerHost, 100);
  EXPECT_EQ(o.peerTimeoutMs, 800u);
}

TEST(RelayOptions, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> bad = {
      {"--listen", "8450"},
      {"--listen", "127.0.0.1:70000"},
      {"--threads", "0"},
      {"--threads", "two"},
      {"--max-peers-per-host", "4096"},
      {"--max-players", "0"},
      {"--max-peers-per-host", "100"},  // 20000 players would need 241 hosts
      {"--max-players", "300000"},
      {"--backend", "https://127.0.0.1:8440"},
      {"--backend", "http://user:secret@127.0.0.1:8440"},
      {"--directory", "127.0.0.1:6379"},
      {"--directory", "redis://:secret@127.0.0.1:6379"},
      {"--max-messages-per-second", "70000"},
      {"--player-ttl-ms"},
      {"--unknown", "1"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseRelayOptions(args), std::invalid_argument) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

}  // namespace
}  // namespace relay
