/*
 * Tests what outlives a player or a room, and for how long. A player can go away and keep its
 * slot, actor number and objects until the player time-to-live ends, and an empty room stays until
 * its own time-to-live ends. The tests start the relay with short times, make someone leave, and
 * measure with a steady clock when the others are told. The last test kills a real client process,
 * so that the relay has to notice the silence by itself.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using namespace net;
using Clock = std::chrono::steady_clock;

using Lifetimes = RelayTest;

TEST_F(Lifetimes, AnInactivePlayerComesBackToItsSlotActorAndObjectsWithinTheTimeToLive) {
  // The player's 1500 ms leaves room for the checks on the waiting slot, which must all be done
  // before it runs out.
  Start({"--player-ttl-ms", "1500", "--empty-room-ttl-ms", "0"});
  TestClient& master = Creator("Aiko", "Duel", 2);
  TestClient& phone = Player("Ren");
  phone.Send(JoinRoom{"Duel", 0, {}});
  JoinedRoom first = phone.Expect<JoinedRoom>();
  EXPECT_EQ(master.Expect<PlayerEntered>().player.flags, 0);
  phone.Send(CreateObject{1, "playerTwoTimerController", 0, 0, 0, 0, 0});
  const std::uint32_t object = phone.Expect<ObjectCreated>().objectId;
  master.Expect<ObjectCreated>();

  // A value of 1 means going away with the slot kept, while 0, used in other tests here, leaves
  // for good.
  phone.Send(LeaveRoom{1});
  phone.Expect<LeftRoom>();
  PlayerLeft away = master.Expect<PlayerLeft>();
  EXPECT_EQ(away.actor, 2);
  EXPECT_EQ(away.flags, kPlayerInactive);
  // The slot still counts: nobody else takes it.
  TestClient& intruder = Player("Intruder");
  // The room takes two, and one active player plus one inactive slot already make two.
  intruder.Send(JoinRoom{"Duel", 0, {}});
  EXPECT_EQ(intruder.Expect<JoinRoomFailed>().code, ResultCode::kRoomFull);
  // Asking to rejoin without the ticket from an earlier join does not give access to somebody
  // else's slot.
  intruder.Send(JoinRoom{"Duel", kJoinRejoin, {}});
  EXPECT_EQ(intruder.Expect<JoinRoomFailed>().code, ResultCode::kRejoinRefused);

  phone.Send(JoinRoom{"Duel", kJoinRejoin, first.rejoinTicket});
  JoinedRoom back = phone.Expect<JoinedRoom>();
  EXPECT_EQ(back.flags, kJoinedRejoined);
  EXPECT_EQ(back.localActor, 2);
  EXPECT_EQ(back.masterActor, 1);
  // The returning player is sent its object again under the old id, so references to it stay
  // valid.
  EXPECT_EQ(phone.Expect<ObjectCreated>().objectId, object) << "its object was not kept";
  PlayerEntered entered = master.Expect<PlayerEntered>();
  EXPECT_EQ(entered.player.actor, 2);
  EXPECT_EQ(entered.player.flags, kPlayerRejoined);

  // Gone again, and this time past the time-to-live: gone for good, with its object.
  phone.Send(LeaveRoom{1});
  master.Expect<PlayerLeft>();
  // The clock starts when the notice arrives, a little after the relay began counting. That is why
  // the check below accepts 1400 ms for a time-to-live of 1500.
  const auto left = Clock::now();
  EXPECT_EQ(master.Expect<ObjectDestroyed>(4000).objectId, object);
  // The master hears of this departure twice: first with kPlayerInactive, now with no flags, after
  // the object has been destroyed.
  PlayerLeft gone = master.Expect<PlayerLeft>();
  EXPECT_EQ(gone.flags, 0);
  EXPECT_GE(Clock::now() - left, std::chrono::milliseconds(1400));
  phone.Send(JoinRoom{"Duel", kJoinRejoin, first.rejoinTicket});
  EXPECT_EQ(phone.Expect<JoinRoomFailed>().code, ResultCode::kRejoinRefused);
}

TEST_F(Lifetimes, AnEmptyRoomLivesForItsTimeToLiveThenLeavesTheList) {
  Start({"--empty-room-ttl-ms", "800", "--player-ttl-ms", "0"});
  TestClient& owner = Creator("Aiko", "Brief", 2);
  TestClient& watcher = Player("Watcher");
  watcher.Send(JoinLobby{});
  // Takes the opening list off the queue, so that the loop further down reads the updates that
  // follow it.
  watcher.Expect<RoomList>();
  owner.Send(LeaveRoom{1});  // no player time-to-live: a leave for good
  owner.Expect<LeftRoom>();
  const auto emptied = Clock::now();
  // Still there, empty, and joinable until the time-to-live is over.
  TestClient& early = Player("Early");
  early.Send(JoinRoom{"Brief", 0, {}});
  // The owner was actor 1, and numbers are not given out again, so the newcomer is 2 and takes
  // over as master.
  EXPECT_EQ(early.Expect<JoinedRoom>().masterActor, 2) << "the first to come back is master";
  early.Send(LeaveRoom{0});
  early.Expect<LeftRoom>();
  // Lists that only report players coming and going arrive as well, and are passed over until the
  // removal is seen.
  for (;;) {
    RoomList list = watcher.Expect<RoomList>(3000);
    if (!list.rooms.empty() && list.rooms[0].name == "Brief" && (list.rooms[0].flags & kRoomRemoved)) break;
  }
  EXPECT_GE(Clock::now() - emptied, std::chrono::milliseconds(750));
  TestClient& late = Player("Late");
  late.Send(JoinRoom{"Brief", 0, {}});
  EXPECT_EQ(late.Expect<JoinRoomFailed>().code, ResultCode::kRoomNotFound);
}

TEST_F(Lifetimes, ARoomKeepsItsSceneWhileASlotWaitsAndForgetsItWhenTheLastSlotGoes) {
  // The slot must run out long before the room does: the 800 ms wait below is past the slot's 400
  // but well short of the room's 5000.
  Start({"--player-ttl-ms", "400", "--empty-room-ttl-ms", "5000"});
  TestClient& master = Creator("Aiko", "Duel", 2);
  TestClient& other = Joiner("Ren", "Duel");
  master.Send(LoadScene{"OnlineArena"});
  other.Expect<SceneLoaded>();
  Stream clock;
  clock.entries = {{kFirstSceneObjectId, {5.0f}}};
  master.Send(clock, kStreamChannel, false);
  other.Expect<Stream>();

  // One leaves for good, the master only goes away: someone may come back to
  // the match, so a joiner still enters it.
  other.Send(LeaveRoom{0});
  other.Expect<LeftRoom>();
  master.Send(LeaveRoom{1});
  master.Expect<LeftRoom>();
  TestClient& early = Player("Early");
  early.Send(JoinRoom{"Duel", 0, {}});
  early.Expect<JoinedRoom>();
  EXPECT_EQ(early.Expect<SceneLoaded>().scene, "OnlineArena");
  // Leaving for good keeps this player from holding a slot itself, so the master's is the last one
  // left.
  early.Send(LeaveRoom{0});
  early.Expect<LeftRoom>();

  // The master's slot runs out: nobody can come back, and the room, still
  // listed, is a fresh one for the next to come, not the old match.
  master.Wait(800);
  TestClient& late = Player("Late");
  late.Send(JoinRoom{"Duel", 0, {}});
  JoinedRoom joined = late.Expect<JoinedRoom>();
  EXPECT_EQ(joined.localActor, joined.masterActor);
  // Aiko, Ren and Early used 1, 2 and 3, so the newcomer gets 4 or more.
  EXPECT_GT(joined.localActor, 3) << "actor numbers are still never reused in the room";
  // The first check does the waiting, so the second can look with no time of its own.
  EXPECT_TRUE(late.Nothing<SceneLoaded>(300)) << "the last players' scene was handed to a newcomer";
  EXPECT_TRUE(late.Nothing<Stream>(0)) << "the last players' scene state was handed to a newcomer";
}

// A client in another process, killed with SIGKILL: no goodbye reaches the relay.
pid_t KilledLater(int port, const std::string& room) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    TestClient c;
    c.Join(port, "Doomed");
    c.Send(JoinRoom{room, 0, {}});
    c.Expect<JoinedRoom>();
    char ok = 1;
    // _exit ends the child without running the exit handlers it inherited from the test program.
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    // The child must not return from here, or it would go on running the parent's tests.
    for (;;) c.Wait(100);
  }
  // The parent's copy of the write end has to be closed before reading. Otherwise a child that
  // died early would leave the read waiting forever instead of giving end of file.
  close(ready[1]);
  char ok = 0;
  const bool joined = read(ready[0], &ok, 1) == 1;
  close(ready[0]);
  if (!joined) return -1;
  return pid;
}

TEST_F(Lifetimes, APeerKilledWithSigkillIsSeenGoneWithinThePeerTimeout) {
  struct Case {
    const char* ttl;
    std::uint8_t flags;
  };
  for (const Case& c : {Case{"0", 0}, Case{"20000", kPlayerInactive}}) {
    SCOPED_TRACE(c.ttl);
    Start({"--peer-timeout-ms", "1000", "--player-ttl-ms", c.ttl});
    // The clients of the previous round belong to a relay that is no longer used, and must not be
    // mixed with the new ones.
    clients_.clear();
    TestClient& master = Creator("Aiko", "Duel", 2);
    const pid_t doomed = KilledLater(relay().port(), "Duel");
    ASSERT_GT(doomed, 0);
    master.Expect<PlayerEntered>();
    kill(doomed, SIGKILL);
    waitpid(doomed, nullptr, 0);
    const auto killed = Clock::now();
    PlayerLeft left = master.Expect<PlayerLeft>(5000);
    EXPECT_EQ(left.actor, 2);
    EXPECT_EQ(left.flags, c.flags) << "a lost connection keeps the slot only with a player time-to-live";
    // The peer timeout is 1000 ms, and the bound of 3000 leaves slack for a busy machine.
    EXPECT_LT(Clock::now() - killed, std::chrono::milliseconds(3000));
  }
}

}  // namespace
}  // namespace relay_test
