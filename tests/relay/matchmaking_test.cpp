#include <chrono>

#include "relay/redis_server.h"
#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using namespace net;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Matchmaking : public RelayTest {
 protected:
  // As the game's quick match: a rated random join, and a room of its own
  // when no open room is there at all. Returns the room's name.
  std::string Waiting(TestClient& master, std::uint16_t rating) {
    master.Send(JoinRandomRated{0, rating});
    EXPECT_EQ(master.Expect<JoinRandomFailed>(1000).code, ResultCode::kNoMatchingRoom)
        << "a rated join with no room to wait for failed late";
    master.Send(CreateRoom{"", 2, 0});
    return master.Expect<JoinedRoom>().room;
  }
};

// The shipped timing: a near rating, and a client that sends no rating, find
// the room at once, long before the band would widen.
TEST_F(Matchmaking, NearRatingsAndClientsWithoutARatingMeetAtOnce) {
  struct Case {
    const char* what;
    std::uint16_t master;
    Message request;
  };
  const Case cases[] = {
      {"a rating 80 above", 1500, JoinRandomRated{0, 1580}},
      {"a rating 100 below", 1500, JoinRandomRated{2, 1400}},
      {"join-or-create near", 1700, JoinRandomOrCreateRated{0, 2, 0, 1650}},
      {"an older client's JoinRandom, far", 2400, JoinRandom{0}},
      {"an older client's JoinRandomOrCreate, far", 900, JoinRandomOrCreate{0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestClient& master = Player("master");
    const std::string room = Waiting(master, c.master);
    TestClient& seeker = Player("seeker");
    seeker.Send(c.request);
    const JoinedRoom joined = seeker.Expect<JoinedRoom>(1500);
    EXPECT_EQ(joined.room, room);
    EXPECT_EQ(joined.flags, 0) << "made a room of its own";
    EXPECT_EQ(master.Expect<PlayerEntered>().player.nickname, "seeker");
  }
}

// The band doubles each quarter of --match-any-after-ms (here 2 s: 100, 200,
// 400, 800, then any): a player 400 away meets the room at half the wait,
// one 1200 away only once any room will do; neither joins at once.
TEST_F(Matchmaking, FarRatingsWaitWhileTheBandWidensThenMeet) {
  Start({"--match-any-after-ms", "2000"});
  struct Case {
    std::uint16_t seeker;
    long meetsAfterMs;
  };
  for (const Case c : {Case{1900, 1000}, Case{2700, 2000}, Case{1300, 500}}) {
    SCOPED_TRACE(c.seeker);
    TestClient& master = Player("master");
    const std::string room = Waiting(master, 1500);
    TestClient& seeker = Player("seeker");
    const auto asked = Clock::now();
    seeker.Send(JoinRandomRated{0, c.seeker});
    const JoinedRoom joined = seeker.Expect<JoinedRoom>(5000);
    const long waited = MsSince(asked);
    EXPECT_EQ(joined.room, room);
    EXPECT_GE(waited, c.meetsAfterMs) << "joined before the band reached the room";
    EXPECT_EQ(master.Expect<PlayerEntered>().player.nickname, "seeker");
  }
}

// A waiting join is the player's one placing request: it holds its place,
// and it ends as soon as no open room is left to wait for.
TEST_F(Matchmaking, AWaitingJoinHoldsItsPlaceAndEndsWhenNoRoomIsLeft) {
  Start({"--empty-room-ttl-ms", "0"});
  TestClient& master = Player("master");
  Waiting(master, 1500);
  for (const Message& request : {Message{JoinRandomRated{0, 1900}}, Message{JoinRandomOrCreateRated{0, 2, 0, 1900}}}) {
    TestClient& seeker = Player("seeker");
    seeker.Send(request);
    EXPECT_TRUE(seeker.Nothing<JoinedRoom>(1000)) << "a rating 400 away joined in the first second";
    EXPECT_FALSE(seeker.Take<JoinRandomFailed>());
    EXPECT_FALSE(seeker.Take<CreateRoomFailed>());
    seeker.Send(JoinRandom{0});
    EXPECT_EQ(seeker.Expect<JoinRandomFailed>().code, ResultCode::kAlreadyInRoom);
    seeker.Leave();
  }

  TestClient& seeker = Player("seeker");
  seeker.Send(JoinRandomRated{0, 1900});
  EXPECT_TRUE(seeker.Nothing<JoinRandomFailed>(600));
  master.Send(LeaveRoom{0});
  master.Expect<LeftRoom>();
  EXPECT_EQ(seeker.Expect<JoinRandomFailed>(3000).code, ResultCode::kNoMatchingRoom);

  // The join-or-create form makes the room then, and rates it with its own rating.
  TestClient& creator = Player("creator");
  creator.Send(JoinRandomOrCreateRated{0, 2, 0, 1900});
  EXPECT_EQ(creator.Expect<JoinedRoom>(1000).flags, kJoinedCreated);
  seeker.Send(JoinRandomRated{0, 1950});
  EXPECT_EQ(seeker.Expect<JoinedRoom>(1500).players.size(), 2u);
}

// Rooms on another node carry their master's rating in the shared
// directory: a near player there is sent to the room at once, a far one waits.
TEST(MatchmakingNodes, ARoomOnAnotherNodeIsMatchedByItsMastersRating) {
  RedisServer redis;
  if (!redis.installed()) GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh lists it)";
  ASSERT_TRUE(redis.ready()) << "redis-server did not start";
  RelayProcess first({"--directory", redis.url()});
  RelayProcess second({"--directory", redis.url()});

  TestClient master;
  master.Join(first.port(), "master");
  master.Send(JoinRandomOrCreateRated{0, 2, 0, 2400});
  const std::string room = master.Expect<JoinedRoom>().room;
  TestClient watcher;
  watcher.Join(second.port(), "watcher");
  watcher.Send(JoinLobby{});
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool seen = false;
  while (!seen && Clock::now() < deadline) {
    for (const auto& e : watcher.Expect<RoomList>(5000).rooms) seen = seen || e.name == room;
  }
  ASSERT_TRUE(seen) << "the other node's room never reached this lobby";

  TestClient far;
  far.Join(second.port(), "far");
  far.Send(JoinRandomRated{0, 1500});
  EXPECT_TRUE(far.Nothing<Redirect>(1000)) << "a rating 900 away was sent to the room at once";

  TestClient near;
  near.Join(second.port(), "near");
  near.Send(JoinRandomRated{0, 2450});
  const Redirect go = near.Expect<Redirect>(1500);
  EXPECT_EQ(go.room, room);
  EXPECT_EQ(go.address, "127.0.0.1:" + std::to_string(first.port()));
  near.Follow(go, "near");
  EXPECT_EQ(near.Expect<JoinedRoom>().players.size(), 2u);
  // Full now: once the directory says so, the far one has no room to wait for.
  EXPECT_EQ(far.Expect<JoinRandomFailed>(5000).code, ResultCode::kNoMatchingRoom);
}

}  // namespace
}  // namespace relay_test
