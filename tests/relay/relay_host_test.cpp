#include "relay/relay_host.h"

#include <gtest/gtest.h>

#include "relay/relay_node.h"
#include "relay/test_client.h"

namespace relay_test {
namespace {

using namespace net;

// The relay in this thread, on a clock the test moves: time-to-lives of half
// a minute and more pass at once, and exactly.
class PumpedRelay : public testing::Test {
 protected:
  void SetUp() override {
    relay::RelayOptions options;
    options.port = 0;
    options.playerTtlMs = 30000;
    options.emptyRoomTtlMs = 60000;
    node_ = std::make_unique<relay::RelayNode>(options);
    std::string error;
    ASSERT_TRUE(node_->Start(error)) << error;
  }
  TestClient& Client(const std::string& nickname) {
    clients_.push_back(std::make_unique<TestClient>());
    TestClient& c = *clients_.back();
    c.WhileWaiting([this] { node_->host(0).Service(nowMs_, 0); });
    c.Join(node_->ports()[0], nickname);
    return c;
  }
  // Moves the clock and lets the relay's timers run.
  void Advance(std::int64_t ms) {
    nowMs_ += ms;
    node_->host(0).Tick(nowMs_);
  }

  std::int64_t nowMs_ = 1000;
  std::unique_ptr<relay::RelayNode> node_;
  std::vector<std::unique_ptr<TestClient>> clients_;
};

TEST_F(PumpedRelay, TimeToLivesRunOnTheCallersClock) {
  TestClient& master = Client("Aiko");
  master.Send(CreateRoom{"Duel", 2, 0});
  master.Expect<JoinedRoom>();
  TestClient& phone = Client("Ren");
  phone.Send(JoinRoom{"Duel", 0, {}});
  phone.Expect<JoinedRoom>();
  phone.Send(LeaveRoom{1});
  phone.Expect<LeftRoom>();
  EXPECT_EQ(master.Expect<PlayerLeft>().flags, kPlayerInactive);

  Advance(29999);
  EXPECT_TRUE(master.Nothing<PlayerLeft>(20)) << "the slot went before its time-to-live";
  Advance(1);
  EXPECT_EQ(master.Expect<PlayerLeft>().flags, 0);

  master.Send(LeaveRoom{0});
  master.Expect<LeftRoom>();
  ASSERT_TRUE(node_->directory().Contains("Duel"));
  Advance(59999);
  EXPECT_TRUE(node_->directory().Contains("Duel")) << "the empty room went early";
  Advance(1);
  EXPECT_FALSE(node_->directory().Contains("Duel"));
}

}  // namespace
}  // namespace relay_test
