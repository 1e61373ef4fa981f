#include "relay/relay_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "relay/backend_endpoint.h"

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
  EXPECT_EQ(d.matchAnyAfterMs, 20000u);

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
                                      "800",
                                      "--match-any-after-ms",
                                      "2000"});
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
  EXPECT_EQ(o.matchAnyAfterMs, 2000u);

  RelayOptions tls = ParseRelayOptions({"--backend", "https://lb.example:8500", "--backend-ca", "/etc/duel/ca.pem"});
  EXPECT_EQ(tls.backendUrl, "https://lb.example:8500");
  EXPECT_EQ(tls.backendCa, "/etc/duel/ca.pem");
}

TEST(RelayOptions, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> bad = {
      {"--listen", "8450"},
      {"--listen", "127.0.0.1:70000"},
      {"--threads", "0"},
      {"--threads", "two"},
      {"--max-peers-per-host", "4096"},
      {"--backend", "ftp://127.0.0.1:8440"},
      {"--max-players", "0"},
      {"--max-peers-per-host", "100"},  // 20000 players would need 241 hosts
      {"--max-players", "300000"},
      {"--backend", "http://user:secret@127.0.0.1:8440"},
      {"--backend", "http://127.0.0.1:0"},
      {"--backend", "http://127.0.0.1:port"},
      {"--backend", "http://:8440"},
      {"--backend", "https://user:secret@127.0.0.1:8440"},
      {"--backend", "http://127.0.0.1:8440", "--backend-ca", "/etc/duel/ca.pem"},
      {"--backend-ca", "/etc/duel/ca.pem"},
      // Matches are reported to the backend: there must be one.
      {"--service-credential-file", "/etc/duel/relay.credential"},
      {"--directory", "127.0.0.1:6379"},
      {"--directory", "redis://:secret@127.0.0.1:6379"},
      {"--max-messages-per-second", "70000"},
      {"--player-ttl-ms"},
      {"--match-any-after-ms", "-1"},
      {"--match-any-after-ms", "600001"},
      {"--unknown", "1"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseRelayOptions(args), std::invalid_argument) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

// Where the ticket checks go: the one reading of --backend.
TEST(RelayOptions, TheBackendUrlNamesHostPortAndPath) {
  struct Case {
    const char* url;
    bool https;
    const char* host;
    int port;
    const char* prefix;
  };
  const Case cases[] = {{"http://127.0.0.1:8440", false, "127.0.0.1", 8440, ""},
                        {"http://backend.local", false, "backend.local", 80, ""},
                        {"http://backend.local:8080/duel/", false, "backend.local", 8080, "/duel"},
                        {"http://[::1]:8440", false, "::1", 8440, ""},
                        {"https://lb.example", true, "lb.example", 443, ""},
                        {"https://lb.example:8500/api", true, "lb.example", 8500, "/api"}};
  for (const Case& c : cases) {
    const BackendEndpoint e = BackendEndpoint::Parse(c.url);
    EXPECT_EQ(e.https, c.https) << c.url;
    EXPECT_EQ(e.host, c.host) << c.url;
    EXPECT_EQ(e.port, c.port) << c.url;
    EXPECT_EQ(e.pathPrefix, c.prefix) << c.url;
  }
}

}  // namespace
}  // namespace relay
