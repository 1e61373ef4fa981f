#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using namespace net;

using Objects = RelayTest;

// Builds a request with fixed placement values. They are exact in binary floating point, so a test
// can compare them with EXPECT_EQ after the trip through the relay.
CreateObject Template(const std::string& name, std::uint32_t tag) {
  return CreateObject{tag, name, 1.5f, -2.0f, 0.0f, 180.0f, 0};
}

TEST_F(Objects, CreatedOnEveryDeviceOwnedByTheCreatorAndDestroyedByOwnerOrMaster) {
  TestClient& master = Creator("Aiko", "Duel", 3);
  TestClient& other = Joiner("Ren", "Duel");
  master.Send(Template("canvas", 11));
  ObjectCreated mine = master.Expect<ObjectCreated>();
  // The tag is chosen by the creator and comes back with the announcement, which lets it match the
  // answer to its request.
  EXPECT_EQ(mine.tag, 11u);
  EXPECT_EQ(mine.owner, 1);
  EXPECT_EQ(mine.templateName, "canvas");
  EXPECT_EQ(mine.x, 1.5f);
  EXPECT_EQ(mine.rotation, 180.0f);
  ObjectCreated seen = other.Expect<ObjectCreated>();
  EXPECT_EQ(seen.objectId, mine.objectId);
  EXPECT_EQ(seen.owner, 1);

  other.Send(Template("playerTwoTimerController", 12));
  // The id of the object owned by actor 2, used below to show that the master can destroy what it
  // does not own.
  const std::uint32_t relayId = other.Expect<ObjectCreated>().objectId;
  EXPECT_EQ(master.Expect<ObjectCreated>().owner, 2);

  // Not the owner, not the master: refused and counted.
  other.Send(DestroyObject{mine.objectId});
  EXPECT_EQ(other.Expect<RequestRefused>().code, ResultCode::kNotOwner);
  other.Send(DestroyAll{});
  EXPECT_EQ(other.Expect<RequestRefused>().code, ResultCode::kNotMaster);
  // No object has this id, which is reported differently from an object that belongs to someone
  // else.
  other.Send(DestroyObject{999});
  EXPECT_EQ(other.Expect<RequestRefused>().code, ResultCode::kNoSuchObject);
  // The refusals went to the sender. This makes sure that none of the three requests destroyed
  // anything all the same.
  EXPECT_TRUE(master.Nothing<ObjectDestroyed>(50));
  EXPECT_EQ(Drops("not_owner"), 1);
  EXPECT_EQ(Drops("not_master"), 1);

  // The master may destroy another's object; the owner its own.
  master.Send(DestroyObject{relayId});
  // Both players are told, the one who asked as well as the one who lost the object.
  EXPECT_EQ(other.Expect<ObjectDestroyed>().objectId, relayId);
  EXPECT_EQ(master.Expect<ObjectDestroyed>().objectId, relayId);
  other.Send(Template("fighter", 13));
  other.Expect<ObjectCreated>();
  master.Expect<ObjectCreated>();
  // The room gets a single AllDestroyed message, which stands for the removal of whatever objects
  // exist.
  master.Send(DestroyAll{});
  master.Expect<AllDestroyed>();
  other.Expect<AllDestroyed>();
  // Nothing is left to give a later joiner.
  TestClient& late = Joiner("Late", "Duel");
  EXPECT_TRUE(late.Nothing<ObjectCreated>(100));
}

TEST_F(Objects, StreamsReachTheOthersOnlyFromTheOwnerAndScenesFromTheMaster) {
  TestClient& master = Creator("Aiko", "Duel", 3);
  TestClient& other = Joiner("Ren", "Duel");
  TestClient& third = Joiner("Mai", "Duel");
  master.Send(Template("katanaTemplate01", 1));
  const std::uint32_t fighter = master.Expect<ObjectCreated>().objectId;
  other.Expect<ObjectCreated>();
  third.Expect<ObjectCreated>();

  // A scene object is not announced by ObjectCreated and has no owner among the players. The right
  // to write it goes with being master.
  const std::uint32_t clock = kFirstSceneObjectId;
  Stream s;
  s.entries = {{fighter, {true, false, true}}, {clock, {5.9f, std::int32_t{3}, std::int32_t{2}}}};
  master.Send(s, kStreamChannel, false);
  for (TestClient* c : {&other, &third}) {
    Stream got = c->Expect<Stream>();
    EXPECT_EQ(got.entries, s.entries);
  }
  EXPECT_TRUE(master.Nothing<Stream>(50)) << "the writer got its own stream back";

  // Ren owns neither; only the accepted entries go on.
  Stream forged;
  // The three entries fail for three different reasons: the fighter is another player's, the clock
  // needs the master, and 777 does not exist. Five sends therefore add 5 to each counter, as
  // entries are counted one by one.
  forged.entries = {{fighter, {false}}, {clock, {0.0f}}, {777, {true}}};
  for (int i = 0; i < 5; ++i) other.Send(forged, kStreamChannel, false);
  // With no entry accepted, no stream is passed on, not even an empty one.
  EXPECT_TRUE(master.Nothing<Stream>(150));
  EXPECT_TRUE(third.Nothing<Stream>(0));
  EXPECT_EQ(Drops("not_owner"), 5);
  EXPECT_EQ(Drops("not_master"), 5);
  EXPECT_EQ(Drops("no_such_object"), 5);
  // Each cause is logged once for the peer, however often it comes.
  const std::string log = relay().Log();
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after the last hit, so it moves on and ends at npos.
    for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("dropped (not_owner)"), 1u) << log;
  EXPECT_EQ(count("dropped (not_master)"), 1u) << log;

  // Outside a room a stream is dropped too.
  TestClient& stranger = Player("Stranger");
  stranger.Send(s, kStreamChannel, false);
  stranger.Wait(100);
  // The stream has two entries but adds one to the counter: outside a room the message is dropped
  // as a whole, before its entries are looked at.
  EXPECT_EQ(Drops("not_in_room"), 1);
}

TEST_F(Objects, ALateJoinerGetsTheSceneTheCachedObjectsAndTheirLastState) {
  TestClient& master = Creator("Aiko", "Duel", 4);
  TestClient& other = Joiner("Ren", "Duel");
  master.Send(LoadScene{"Lobby"});
  master.Expect<SceneLoaded>();
  master.Send(LoadScene{"OnlineArena"});
  SceneLoaded loaded = other.Expect<SceneLoaded>();
  loaded = other.Expect<SceneLoaded>();
  EXPECT_EQ(loaded.scene, "OnlineArena");
  EXPECT_EQ(loaded.loadNumber, 2u);
  other.Send(LoadScene{"MainMenu"});
  EXPECT_EQ(other.Expect<RequestRefused>().code, ResultCode::kNotMaster);

  master.Send(Template("canvas", 1));
  master.Send(Template("katanaTemplate01", 2));
  const std::uint32_t canvas = master.Expect<ObjectCreated>().objectId;
  const std::uint32_t fighter = master.Expect<ObjectCreated>().objectId;
  Stream older;
  older.entries = {{fighter, {true, true}}, {kFirstSceneObjectId, {5.0f}}};
  Stream newer;
  newer.entries = {{fighter, {false, true}}, {kFirstSceneObjectId, {4.0f}}};
  master.Send(older, kStreamChannel, false);
  master.Send(newer, kStreamChannel, false);
  other.Expect<Stream>();
  master.Wait(50);

  TestClient& late = Player("Late");
  late.Send(JoinRoom{"Duel", 0, {}});
  late.Expect<JoinedRoom>();
  EXPECT_EQ(late.Expect<SceneLoaded>().scene, "OnlineArena");
  EXPECT_EQ(late.Expect<ObjectCreated>().objectId, canvas);
  ObjectCreated second = late.Expect<ObjectCreated>();
  EXPECT_EQ(second.objectId, fighter);
  EXPECT_EQ(second.templateName, "katanaTemplate01");
  EXPECT_EQ(second.owner, 1);
  TestClient::Arrival how;
  Stream state = late.Expect<Stream>(3000, &how);
  EXPECT_EQ(state.entries, newer.entries) << "the cache holds the last entry of each object";
  // In order behind the objects' creation, and never lost.
  EXPECT_EQ(how.channel, kReliableChannel);
  EXPECT_TRUE(how.reliable);

  // A new scene forgets the scene objects' streams, not the networked objects.
  master.Send(LoadScene{"OnlineMatchResults"});
  master.Expect<SceneLoaded>();
  TestClient& later = Player("Later");
  later.Send(JoinRoom{"Duel", 0, {}});
  later.Expect<JoinedRoom>();
  later.Expect<SceneLoaded>();
  later.Expect<ObjectCreated>();
  later.Expect<ObjectCreated>();
  Stream kept = later.Expect<Stream>();
  EXPECT_EQ(kept.entries, (std::vector<StreamEntry>{newer.entries[0]}));
}

TEST_F(Objects, APlayerLeavingForGoodTakesItsObjects) {
  TestClient& master = Creator("Aiko", "Duel");
  TestClient& other = Joiner("Ren", "Duel");
  other.Send(Template("playerTwoTimerController", 1));
  const std::uint32_t relayObject = master.Expect<ObjectCreated>().objectId;
  master.Send(Template("canvas", 2));
  master.Expect<ObjectCreated>();
  // Unlike LeaveRoom{1}, this keeps no slot, so the object goes at once.
  other.Leave();
  // The object's removal is announced before its owner's departure, so clients still know the
  // owner when they handle it.
  EXPECT_EQ(master.Expect<ObjectDestroyed>().objectId, relayObject);
  PlayerLeft left = master.Expect<PlayerLeft>();
  EXPECT_EQ(left.actor, 2);
  EXPECT_EQ(left.flags, 0) << "a player who left on purpose is gone for good";
  EXPECT_TRUE(master.Nothing<ObjectDestroyed>(50)) << "the master's own object went too";
}

}  // namespace
}  // namespace relay_test
