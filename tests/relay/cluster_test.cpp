#include <signal.h>

#include <chrono>

#include "relay/redis_server.h"
#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using namespace net;
using Clock = std::chrono::steady_clock;

using Hosts = RelayTest;

TEST_F(Hosts, RoomsArePlacedOnTheLeastLoadedHostAndPlayersAreSentThere) {
  // Few enough players that one more on a host is uneven load.
  Start({"--threads", "2", "--max-players", "8"});
  ASSERT_EQ(relay().ports().size(), 2u);
  // Host 0 holds the creator; the room goes to the idle host 1.
  TestClient& creator = Player("Aiko");
  creator.Send(CreateRoom{"Duel", 2, 0});
  Redirect go = creator.Expect<Redirect>();
  EXPECT_EQ(go.address, "127.0.0.1:" + std::to_string(relay().ports()[1]));
  EXPECT_EQ(go.room, "Duel");
  // Until the creator is there the room is the creator's alone and listed nowhere.
  TestClient& thief = Player("Thief");
  thief.Send(JoinRoom{"Duel", kJoinPlaced, go.ticket});
  EXPECT_EQ(thief.Expect<JoinRoomFailed>().code, ResultCode::kRoomNotFound);
  TestClient& watcher = Player("Watcher");
  watcher.Send(JoinLobby{});
  EXPECT_TRUE(watcher.Expect<RoomList>().rooms.empty());
  creator.Follow(go, "Aiko");
  JoinedRoom created = creator.Expect<JoinedRoom>();
  EXPECT_EQ(created.flags, kJoinedCreated);
  EXPECT_EQ(created.masterActor, 1);
  // Then every host lists it.
  RoomList update = watcher.Expect<RoomList>();
  ASSERT_EQ(update.rooms.size(), 1u);
  EXPECT_EQ(update.rooms[0], (RoomListEntry{"Duel", 1, 2, 0}));

  TestClient& joiner = Player("Ren");
  joiner.Send(JoinRoom{"Duel", 0, {}});
  joiner.Follow(joiner.Expect<Redirect>(), "Ren");
  JoinedRoom joined = joiner.Expect<JoinedRoom>();
  EXPECT_EQ(joined.localActor, 2);
  EXPECT_EQ(creator.Expect<PlayerEntered>().player.nickname, "Ren");
  // The room works on its host as on a single one.
  creator.Send(LoadScene{"OnlineArena"});
  EXPECT_EQ(joiner.Expect<SceneLoaded>().scene, "OnlineArena");
}

// The flags must be equal, not merely contain the given bits: an entry with kRoomClosed |
// kRoomRemoved does not match a search for kRoomRemoved alone.
bool Listed(const std::vector<RoomListEntry>& rooms, const std::string& name, std::uint8_t flags) {
  for (const auto& e : rooms) {
    if (e.name == name && e.flags == flags) return true;
  }
  return false;
}

TEST(Nodes, TwoNodesShareOneDirectoryAndADeadNodesRoomsLeaveIt) {
  // Declared before the relays so that it is destroyed after them, and the directory outlives its
  // users.
  RedisServer redis;
  if (!redis.installed()) GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh lists it)";
  ASSERT_TRUE(redis.ready()) << "redis-server did not start";
  auto first = std::make_unique<RelayProcess>(std::vector<std::string>{"--directory", redis.url()});
  RelayProcess second({"--directory", redis.url()});

  TestClient creator;
  creator.Join(first->port(), "Aiko");
  creator.Send(CreateRoom{"Across", 2, 0});
  creator.Expect<JoinedRoom>();

  TestClient watcher;
  watcher.Join(second.port(), "Watcher");
  watcher.Send(JoinLobby{});
  // The room crosses from one process to the other in its own time, so the first lists may come
  // without it. The loop reads on until it turns up or the time is over.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool seen = false;
  while (!seen && Clock::now() < deadline) seen = Listed(watcher.Expect<RoomList>(5000).rooms, "Across", 0);
  ASSERT_TRUE(seen) << "the other node's room never reached this lobby";

  // A name is unique across the nodes.
  TestClient copycat;
  copycat.Join(second.port(), "Copycat");
  copycat.Send(CreateRoom{"Across", 2, 0});
  EXPECT_EQ(copycat.Expect<CreateRoomFailed>().code, ResultCode::kRoomNameTaken);

  // Joining it from the second node sends the player to the first.
  TestClient joiner;
  joiner.Join(second.port(), "Ren");
  joiner.Send(JoinRoom{"Across", 0, {}});
  Redirect go = joiner.Expect<Redirect>();
  EXPECT_EQ(go.address, "127.0.0.1:" + std::to_string(first->port()));
  joiner.Follow(go, "Ren");
  EXPECT_EQ(joiner.Expect<JoinedRoom>().players.size(), 2u);
  EXPECT_EQ(creator.Expect<PlayerEntered>().player.nickname, "Ren");

  // A room its master closed and hid leaves the other node's lobby and takes
  // nobody from there, at random or by name.
  TestClient starter;
  starter.Join(first->port(), "Mai");
  starter.Send(CreateRoom{"Started", 2, 0});
  starter.Expect<JoinedRoom>();
  // Wait for the open entry first. The later entry is then known to be a change to a room this
  // lobby had already shown.
  bool listed = false;
  while (!listed) listed = Listed(watcher.Expect<RoomList>(5000).rooms, "Started", 0);
  starter.Send(SetRoomFlags{kRoomClosed | kRoomHidden});
  // To the other lobby a hidden room looks like a removed one, so the expected flags have
  // kRoomRemoved in place of kRoomHidden.
  bool hidden = false;
  while (!hidden) hidden = Listed(watcher.Expect<RoomList>(5000).rooms, "Started", kRoomClosed | kRoomRemoved);
  TestClient seeker;
  seeker.Join(second.port(), "Seeker");
  seeker.Send(JoinRandom{0});
  EXPECT_EQ(seeker.Expect<JoinRandomFailed>().code, ResultCode::kNoMatchingRoom);
  // By name the second node still knows where the room is and redirects. The refusal comes from
  // the first node, after the player has followed.
  seeker.Send(JoinRoom{"Started", 0, {}});
  seeker.Follow(seeker.Expect<Redirect>(), "Seeker");
  EXPECT_EQ(seeker.Expect<JoinRoomFailed>().code, ResultCode::kRoomClosed);

  // The first node dies without a word; its room leaves the directory.
  first->Stop(SIGKILL);
  const auto killed = Clock::now();
  bool removed = false;
  // The loop allows 8 seconds although the limit checked below is 5, so a slow removal shows up as
  // too late rather than as missing.
  while (!removed && Clock::now() - killed < std::chrono::seconds(8)) {
    removed = Listed(watcher.Expect<RoomList>(8000).rooms, "Across", kRoomRemoved);
  }
  EXPECT_TRUE(removed);
  EXPECT_LT(Clock::now() - killed, std::chrono::seconds(5));
}

TEST(Nodes, ARoomPlacedOnAnotherHostHasItsNameClaimedAcrossTheNodesFirst) {
  RedisServer redis;
  if (!redis.installed()) GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh lists it)";
  ASSERT_TRUE(redis.ready()) << "redis-server did not start";
  // Few enough players that one more on a host is uneven load: the room goes to the idle host.
  RelayProcess relay({"--directory", redis.url(), "--threads", "2", "--max-players", "8"});
  TestClient creator;
  creator.Join(relay.port(), "Aiko");
  creator.Send(CreateRoom{"Placed", 2, 0});
  Redirect go = creator.Expect<Redirect>();
  EXPECT_TRUE(redis.Has("duel:room:Placed")) << "redirected before the name was claimed";
  creator.Follow(go, "Aiko");
  EXPECT_EQ(creator.Expect<JoinedRoom>().flags, kJoinedCreated);
}

}  // namespace
}  // namespace relay_test
