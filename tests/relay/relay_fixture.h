#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "relay/relay_process.h"
#include "relay/test_client.h"

namespace relay_test {

// A relay per test and welcomed clients on it.
class RelayTest : public testing::Test {
 protected:
  // Arguments beyond the listen addresses; started on first use.
  void Start(std::vector<std::string> args = {}) { relay_ = std::make_unique<RelayProcess>(args); }
  RelayProcess& relay() {
    if (!relay_) Start();
    return *relay_;
  }
  // A client past Hello, named `nickname`.
  TestClient& Player(const std::string& nickname) {
    clients_.push_back(std::make_unique<TestClient>());
    clients_.back()->Join(relay().port(), nickname);
    return *clients_.back();
  }
  // A player in a new room of `maxPlayers`, named `room`.
  TestClient& Creator(const std::string& nickname, const std::string& room, std::uint8_t maxPlayers = 2) {
    TestClient& c = Player(nickname);
    c.Send(net::CreateRoom{room, maxPlayers, 0});
    c.Expect<net::JoinedRoom>();
    return c;
  }
  TestClient& Joiner(const std::string& nickname, const std::string& room) {
    TestClient& c = Player(nickname);
    c.Send(net::JoinRoom{room, 0, {}});
    c.Expect<net::JoinedRoom>();
    return c;
  }
  double Drops(const std::string& cause) { return relay().Metric("duel_relay_drops_total{cause=\"" + cause + "\"}"); }

  std::unique_ptr<RelayProcess> relay_;
  std::vector<std::unique_ptr<TestClient>> clients_;
};

}  // namespace relay_test
