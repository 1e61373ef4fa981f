// The game's half of the multiplayer service, driven through the fake: the
// fake's service is the test, the rest is the code the real client runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_catalog.h"
#include "platform/multiplayer/fake_multiplayer_service.h"
#include "platform/multiplayer/network_view.h"
#include "support/game_test.h"
#include "support/multiplayer_fixtures.h"

namespace {

using namespace platform;
using testing_support::MultiplayerProbe;
using testing_support::MultiplayerRecorder;
using Events = std::vector<std::string>;

// The room is full at two of two, and actor 1 is its master. A test that enters it as actor 1
// therefore plays the master, and one that enters as actor 2 plays the guest.
Room TwoPlayerRoom(std::string scene = {}) {
  Room room;
  room.name = "r1";
  room.maxPlayers = 2;
  room.masterActor = 1;
  room.players = {{1, "Aki", false}, {2, "Ben", false}};
  room.scene = std::move(scene);
  return room;
}

// The constant is there for its initialiser: setting it registers the scene, which has to happen
// before a test body loads the scene by name.
const bool kNetScene =
    SceneCatalog::Register("MultiplayerTestScene", [](Engine& e) { testing_support::BuildStreamedScene(e, true); });
const bool kOtherScene =
    SceneCatalog::Register("MultiplayerTestOther", [](Engine& e) { testing_support::BuildStreamedScene(e, false); });

// Each test plays the service. A client call leaves a request in `fake`, which the test reads with
// Requests or Count. Push queues the service's answer, and the client acts on it in the next
// Frame. The recorder writes down what the game's listeners hear as short strings, and Take hands
// these over and empties the list, so each expectation covers only what came since the last one.
class RoomClientTest : public testing_support::GameTest {
 protected:
  // The fake is provided under the interface type, where code that asks the engine for the service
  // finds it, and is also added as a polled service, so that running frames delivers the queued
  // events.
  RoomClientTest() : fake(E()) {
    E().Provide<MultiplayerService>(&fake);
    E().AddPolledService(&fake);
    fake.AddListener(&recorder);
  }
  void Frame() { Frames(1); }
  // The service's answer to this device's latest creation: number `id`.
  void Number(std::int32_t id) {
    // This needs a creation still in the request list, since back() of an empty list is undefined,
    // so it has to come before any ClearRequests. It also needs a local player, and so a room. The
    // tag goes back unchanged, because it pairs the answer with the copy that is waiting for its
    // number. The answer is only queued and counts from the next Frame.
    auto request = fake.Requests<request::CreateObject>().back();
    request.object.id = id;
    request.object.ownerActor = fake.LocalPlayer()->actorNumber;
    fake.Push(event::ObjectCreated{request.object, request.tag});
  }
  // Connected, in the lobby and in `room` as `actor`.
  void EnterRoom(int actor, Room room = TwoPlayerRoom()) {
    // Each request is followed by its answer and a frame, because the client refuses a request
    // made in the wrong state. A failed ASSERT returns from this helper only, and the test body
    // goes on.
    ASSERT_TRUE(fake.Connect());
    fake.Push(event::ConnectedToMaster{});
    Frame();
    ASSERT_TRUE(fake.JoinLobby());
    fake.Push(event::JoinedLobby{});
    Frame();
    ASSERT_TRUE(fake.JoinRoom(room.name));
    // The room is moved away here, so its name has to be read for JoinRoom before this line.
    fake.Push(event::JoinedRoom{std::move(room), actor, false});
    Frame();
    // What was heard and sent on the way in is thrown away, so a test counts from zero after
    // entering.
    recorder.Take();
    fake.ClearRequests();
  }
  // The object must carry a probe, as the pointer is followed unchecked.
  MultiplayerProbe& ProbeOf(GameObject& o) { return *o.GetComponent<MultiplayerProbe>(); }
  std::vector<std::string> Log() { return device.TakeNewLogLines(); }

  FakeMultiplayerService fake;
  MultiplayerRecorder recorder;
};

// Walks one client through its states: disconnected, connecting, connected, lobby, room and back
// to the lobby. At each stage it checks which calls are turned away and which leave a request.
TEST_F(RoomClientTest, RequestsAreRefusedOutsideTheirStateAndSentInIt) {
  // Outside any connection nothing but Connect goes out.
  EXPECT_FALSE(fake.CreateRoom(std::nullopt, {}));
  EXPECT_FALSE(fake.JoinLobby());
  EXPECT_FALSE(fake.LeaveRoom(true));
  EXPECT_FALSE(fake.SetRoomFlags(false, false));
  EXPECT_EQ(fake.Instantiate("fighter", {}, 0, 0), nullptr);
  EXPECT_TRUE(fake.requests().empty());
  // The first line belongs to the CreateRoom call at the top. Log takes the lines of the other
  // refusals along with it, so none of them turns up in a later check.
  EXPECT_EQ(Log().front(), "Multiplayer: CreateRoom refused while Disconnected");

  fake.SetNickName("Aki");
  ASSERT_TRUE(fake.Connect());
  EXPECT_EQ(fake.Requests<request::Connect>()[0].nickName, "Aki");
  // A second Connect is refused while the first waits for its answer, and IsConnected stays false
  // until ConnectedToMaster has been handled.
  EXPECT_FALSE(fake.Connect());
  EXPECT_FALSE(fake.IsConnected());
  fake.Push(event::ConnectedToMaster{"Aki"});
  EXPECT_TRUE(recorder.events.empty()) << "events wait for the frame";
  Frame();
  EXPECT_TRUE(fake.IsConnected());
  EXPECT_EQ(fake.Count<request::SetNickName>(), 0u) << "the connection carried it";

  ASSERT_TRUE(fake.JoinLobby());
  fake.Push(event::JoinedLobby{});
  fake.Push(event::RoomList{{{"a", 1, 2, true, false}, {"b", 2, 2, true, false}}, true});
  Frame();
  EXPECT_TRUE(fake.InLobby());
  ASSERT_TRUE(fake.CreateRoom(std::optional<std::string>("Test"), RoomOptions{2, true, true}));
  EXPECT_FALSE(fake.JoinRandomRoom()) << "one room request at a time";
  Room room = TwoPlayerRoom();
  // Only actor 1 stays in the list, as in a room that was just created and that nobody else has
  // entered.
  room.players.resize(1);
  // The last argument marks the room as newly created: the listeners hear "created" and then
  // "joined". With false, as in EnterRoom, the room was there before.
  fake.Push(event::JoinedRoom{room, 1, true});
  Frame();
  EXPECT_EQ(recorder.Take(), (Events{"connected", "lobby", "rooms a:1/2,b:2/2", "created", "joined"}));
  ASSERT_EQ(fake.Count<request::CreateRoom>(), 1u);
  EXPECT_EQ(*fake.Requests<request::CreateRoom>()[0].name, "Test");
  EXPECT_EQ(fake.Requests<request::CreateRoom>()[0].options.maxPlayers, 2);
  EXPECT_TRUE(fake.IsMasterClient());
  ASSERT_NE(fake.LocalPlayer(), nullptr);
  EXPECT_EQ(fake.LocalPlayer()->nickName, "Aki");

  ASSERT_TRUE(fake.LeaveRoom(true));
  EXPECT_TRUE(fake.Requests<request::LeaveRoom>()[0].becomeInactive);
  fake.Push(event::LeftRoom{});
  Frame();
  EXPECT_FALSE(fake.InRoom());
  EXPECT_TRUE(fake.InLobby()) << "back where it came from";
  EXPECT_EQ(recorder.Take(), (Events{"left"}));
}

// The name in ConnectedToMaster replaces the local one, unless SetNickName was called between
// Connect and that answer. In that case the local name stays and is sent to the service.
TEST_F(RoomClientTest, TheServicesNameForThePlayerHoldsUnlessTheGameRenamedItMeanwhile) {
  fake.SetNickName("typed");
  fake.Connect();
  fake.Push(event::ConnectedToMaster{"Display Name"});
  Frame();
  EXPECT_EQ(fake.NickName(), "Display Name");
  fake.Push(event::Disconnected{DisconnectCause::kServerClosed});
  Frame();

  fake.Connect();
  // The name changes while the connection is still being made, so no request goes out yet. Once
  // connected, the client keeps "newer" over the service's "Display Name" and sends exactly one
  // SetNickName.
  fake.SetNickName("newer");
  EXPECT_EQ(fake.Count<request::SetNickName>(), 0u) << "not connected yet";
  fake.Push(event::ConnectedToMaster{"Display Name"});
  Frame();
  EXPECT_EQ(fake.NickName(), "newer");
  ASSERT_EQ(fake.Count<request::SetNickName>(), 1u);
  EXPECT_EQ(fake.Requests<request::SetNickName>()[0].nickName, "newer");
}

// The flag at the end of each RoomList tells a full list, which replaces what the client holds,
// from a set of changes, which is merged into it.
TEST_F(RoomClientTest, TheGameGetsTheWholeRoomListFromEachUpdateOfWhatChanged) {
  ASSERT_TRUE(fake.Connect());
  fake.Push(event::ConnectedToMaster{});
  Frame();
  ASSERT_TRUE(fake.JoinLobby());
  fake.Push(event::JoinedLobby{});
  Frame();
  recorder.Take();
  // What the service sends, and the list the game hears from it.
  const std::pair<event::RoomList, std::string> cases[] = {
      {{{{"a", 1, 2, true, false}, {"b", 1, 2, true, false}}, true}, "rooms a:1/2,b:1/2"},
      {{{{"c", 1, 4, true, false}}, false}, "rooms a:1/2,b:1/2,c:1/4"},
      {{{{"b", 2, 2, true, false}, {"a", 0, 2, true, true}}, false}, "rooms b:2/2,c:1/4,a:0/2-"},
      {{{{"c", 0, 4, true, true}}, false}, "rooms b:2/2,c:0/4-"},
      {{{{"d", 1, 2, true, false}}, true}, "rooms d:1/2"},
  };
  // The cases build on each other and have to run in this order. After a and b, the change with c
  // gives a, b, c. The next one fills b and removes a, so the game hears b, c and then a with a
  // "-" behind the rooms that remain. The list after that no longer has a at all. The final full
  // list leaves only d.
  for (const auto& [update, heard] : cases) {
    SCOPED_TRACE(heard);
    fake.Push(update);
    Frame();
    EXPECT_EQ(recorder.Take(), (Events{heard}));
  }
  // The client still holds d at this point. If it survived the disconnect, the change that brings
  // f would be heard as "rooms d:1/2,f:1/2".
  fake.Push(event::Disconnected{});
  Frame();
  recorder.Take();
  ASSERT_TRUE(fake.Connect());
  fake.Push(event::ConnectedToMaster{});
  fake.Push(event::JoinedLobby{});
  fake.Push(event::RoomList{{{"f", 1, 2, true, false}}, false});
  Frame();
  EXPECT_EQ(recorder.Take(), (Events{"connected", "lobby", "rooms f:1/2"})) << "nothing kept from the last connection";
}

// The expected string names the handler that was called, then the failure code, then the service's
// message.
TEST_F(RoomClientTest, EachFailedRoomRequestReachesItsOwnHandlerAndReturnsToTheLobby) {
  struct Case {
    event::RequestKind kind;
    RoomFailure code;
    std::string expected;
  };
  const Case cases[] = {
      {event::RequestKind::kCreate, RoomFailure::kNameTaken, "create failed NameTaken taken"},
      {event::RequestKind::kJoin, RoomFailure::kFull, "join failed Full taken"},
      {event::RequestKind::kJoin, RoomFailure::kNotFound, "join failed NotFound taken"},
      {event::RequestKind::kJoin, RoomFailure::kClosed, "join failed Closed taken"},
      {event::RequestKind::kJoinRandom, RoomFailure::kNoMatch, "random failed NoMatch taken"},
  };
  fake.Connect();
  fake.Push(event::ConnectedToMaster{});
  Frame();
  fake.JoinLobby();
  fake.Push(event::JoinedLobby{});
  Frame();
  recorder.Take();
  for (const auto& c : cases) {
    // Every case sends the same request, whatever kind of failure follows: the handler goes by the
    // kind in the event, not by the call that was made. The assertion also shows that the failure
    // before it left the client free to ask again.
    ASSERT_TRUE(fake.JoinRandomRoom());
    fake.Push(event::RoomRequestFailed{c.kind, c.code, "taken"});
    Frame();
    EXPECT_EQ(recorder.Take(), (Events{c.expected}));
    EXPECT_EQ(fake.state(), RoomClient::State::kInLobby);
  }
}

// All six events are queued before the single Frame, so the recorded order is the order in which
// they were pushed.
TEST_F(RoomClientTest, PlayersComeGoAndChangeNamesAndMasterInOrder) {
  EnterRoom(2);
  EXPECT_FALSE(fake.IsMasterClient());
  EXPECT_FALSE(fake.SetRoomFlags(false, false)) << "a guest sets no room flags";
  fake.Push(event::NickNameChanged{1, "Akiko"});
  fake.Push(event::PlayerEntered{{3, "Cai", false}});
  // The flag says that the player left but may return. It is what the later PlayerEntered for
  // actor 1 relies on to find the old place. Cai leaves with false and is dropped from the list.
  fake.Push(event::PlayerLeft{1, true});
  fake.Push(event::MasterSwitched{2});
  fake.Push(event::PlayerEntered{{1, "Akiko", false}});
  fake.Push(event::PlayerLeft{3, false});
  Frame();
  EXPECT_EQ(recorder.Take(), (Events{"nick 1:Akiko", "entered 3:Cai", "gone 1:Akiko inactive", "master 2:Ben",
                                     "entered 1:Akiko", "gone 3:Cai"}));
  EXPECT_TRUE(fake.IsMasterClient());
  ASSERT_TRUE(fake.SetRoomFlags(false, true)) << "the new master does";
  ASSERT_EQ(fake.Count<request::SetRoomFlags>(), 1u);
  EXPECT_FALSE(fake.Requests<request::SetRoomFlags>()[0].isOpen);
  EXPECT_TRUE(fake.Requests<request::SetRoomFlags>()[0].isVisible);
  EXPECT_FALSE(fake.CurrentRoom()->isOpen) << "no answer comes: the room changes here at once";
  EXPECT_TRUE(fake.CurrentRoom()->isVisible);
  // The list starts as 1, 2 and grows to 1, 2, 3. Actor 1 goes inactive and returns to its place,
  // then 3 is removed, which leaves two players with Akiko still first.
  auto players = fake.PlayerList();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0], (Player{1, "Akiko", false})) << "a returning player keeps its place";
  EXPECT_EQ(players[1].actorNumber, 2);
}

TEST_F(RoomClientTest, ListenersHearOnlyWhileRegisteredAndAlive) {
  MultiplayerRecorder second;
  fake.AddListener(&second);
  fake.Connect();
  fake.Push(event::ConnectedToMaster{});
  // The recorder is removed after the event was queued but before it is delivered. Listeners are
  // looked at on delivery, so it hears nothing.
  fake.RemoveListener(&recorder);
  Frame();
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(second.Take(), (Events{"connected"}));
  // `second` is still registered here, and only its `alive` token is gone. The client passes it
  // over but still handles the disconnect itself.
  second.alive.reset();
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Frame();
  EXPECT_TRUE(second.events.empty());
  EXPECT_FALSE(fake.IsConnected());
}

// Views are found by a key whose flag is false for objects created in the room and true for
// objects that belong to the scene.
TEST_F(RoomClientTest, CreatedObjectsAreOwnedByTheirCreatorAndCopiedFromTheirTemplate) {
  Load("MultiplayerTestScene");
  EnterRoom(1);
  // The copy exists as soon as the call returns, without waiting for the service. Until the answer
  // brings the number, its view id is 0.
  GameObject* mine = fake.Instantiate("fighter", {10, 20, 0}, 90, 0);
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->activeSelf()) << "a copy of a hidden template takes part at once";
  auto* view = mine->GetComponent<NetworkView>();
  EXPECT_TRUE(view->IsMine());
  EXPECT_EQ(view->ViewId(), 0) << "until the service numbers it";
  auto created = fake.Requests<request::CreateObject>();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].object.templateName, "fighter");
  EXPECT_EQ(created[0].object.position, (Vec3{10, 20, 0}));
  Number(7);

  NetworkedObjectInfo theirs{8, "fighter", 2, {5, 5, 0}, 0, 0};
  fake.Push(event::ObjectCreated{theirs, 1});
  // The same creation arrives twice. The second is dropped because object 8 already stands, which
  // the count of copies below confirms.
  fake.Push(event::ObjectCreated{theirs, 1});
  fake.Push(event::ObjectCreated{{9, "nosuch", 2, {}, 0, 0}, 2});
  Frame();
  EXPECT_EQ(view->ViewId(), 7);
  EXPECT_EQ(fake.FindView({false, 7}), view);
  NetworkView* remote = fake.FindView({false, 8});
  ASSERT_NE(remote, nullptr);
  EXPECT_FALSE(remote->IsMine());
  EXPECT_EQ(remote->gameObject().localPosition, (Vec3{5, 5, 0}));
  int copies = 0;
  // The hidden template is visited as well, so it counts as one of the three.
  E().ForEachObject([&](GameObject& o) { copies += o.name() == "fighter" ? 1 : 0; });
  EXPECT_EQ(copies, 3) << "the template, ours and one copy of theirs";
  EXPECT_EQ(Log(), (std::vector<std::string>{"Multiplayer: no template named \"nosuch\" to create object 9 from"}));

  // The master may destroy another's object, and all of them.
  EXPECT_TRUE(fake.Destroy(remote->gameObject()));
  // One request covers all objects, and they disappear here without an answer: the test pushes no
  // event before it looks for view 7.
  EXPECT_TRUE(fake.DestroyAll());
  Frame();
  EXPECT_EQ(fake.FindView({false, 7}), nullptr);
  EXPECT_EQ(fake.Requests<request::DestroyObject>().at(0).id, 8);
  EXPECT_EQ(fake.Count<request::DestroyAll>(), 1u);
}

// Two creations are outstanding at once. One is refused by the service, and the other is destroyed
// by the game while it still has no number.
TEST_F(RoomClientTest, ACreationRefusedOrDestroyedBeforeItsNumberCameLeavesNothingBehind) {
  Load("MultiplayerTestScene");
  EnterRoom(1);
  Ref<GameObject> refused = fake.Instantiate("fighter", {}, 0, 0);
  GameObject* early = fake.Instantiate("fighter", {}, 0, 0);
  // The call succeeds although there is no number to send yet. The DestroyObject request follows
  // when the answer brings number 3. `early` must not be used after this line.
  EXPECT_TRUE(fake.Destroy(*early));
  // The refusal carries no tag, only the kind of request and a reason. The client applies it to
  // the oldest creation still waiting, which is `refused`, and the answer below then goes to the
  // second one.
  fake.Push(event::RequestRefused{event::RefusedRequest::kCreateObject, "too-many-objects"});
  Number(3);
  Frame();
  EXPECT_FALSE(refused) << "a refused creation cannot be networked: gone";
  EXPECT_EQ(fake.FindView({false, 3}), nullptr) << "not copied back from the answer";
  auto destroyed = fake.Requests<request::DestroyObject>();
  ASSERT_EQ(destroyed.size(), 1u) << "the service is told once the number is known";
  EXPECT_EQ(destroyed[0].id, 3);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Multiplayer: the service refused a request: too-many-objects"}));
}

// This device is the guest, and both objects belong to actor 1.
TEST_F(RoomClientTest, OnlyOwnerOrMasterDestroysAndAPlayerGoneForGoodTakesItsObjects) {
  Load("MultiplayerTestScene");
  EnterRoom(2);
  fake.Push(event::ObjectCreated{{1, "fighter", 1, {}, 0, 0}, 1});
  fake.Push(event::ObjectCreated{{2, "fighter", 1, {}, 0, 0}, 2});
  Frame();
  EXPECT_FALSE(fake.Destroy(fake.FindView({false, 1})->gameObject()));
  EXPECT_FALSE(fake.DestroyAll());
  fake.Push(event::ObjectDestroyed{1});
  Frame();
  EXPECT_EQ(fake.FindView({false, 1}), nullptr);
  fake.Push(event::PlayerLeft{1, true});
  Frame();
  EXPECT_NE(fake.FindView({false, 2}), nullptr) << "an inactive player's objects wait";
  // The same player leaves a second time, now for good, and only this takes its objects away.
  fake.Push(event::PlayerLeft{1, false});
  Frame();
  EXPECT_EQ(fake.FindView({false, 2}), nullptr);
  // The refused calls sent nothing, and objects removed on the service's word are not reported
  // back to it.
  EXPECT_TRUE(fake.requests().empty());
  Log();
}

// The send rate is 20 ticks a second against 60 frames, so a tick falls about every third frame.
// The test notes at which frame each send happened and then checks the three phases one after the
// other.
TEST_F(RoomClientTest, OwnedStreamsGoAtTheSendRateWhenChangedAgainOnTheNextTicksAndOnceASecondRegardless) {
  Load("MultiplayerTestScene");
  EnterRoom(1);
  GameObject* obj = fake.Instantiate("fighter", {}, 0, 0);
  MultiplayerProbe& probe = ProbeOf(*obj);
  Number(5);
  // The clearing comes after Number, which needs the creation still in the list.
  fake.ClearRequests();
  // Three seconds at 60 frames a second; the value changes for the first half second only.
  struct Send {
    int frame;
    std::vector<StateItem> items;
  };
  std::vector<Send> sent;
  for (int frame = 0; frame < 180; ++frame) {
    // The value runs from 0 to 29 and then stays at 29 for the remaining 150 frames.
    if (frame < 30) probe.value = static_cast<float>(frame);
    Frame();
    // One batch a tick; the scene's clock in it too, when its refresh is due.
    for (auto& batch : fake.Requests<request::SendStreams>()) {
      for (auto& entry : batch.entries) {
        if (entry.view == ViewKey{false, 5}) sent.push_back({frame, entry.items});
      }
    }
    // Emptying the list each frame is what ties every send to the frame that made it.
    fake.ClearRequests();
  }
  // Changing: every tick of 20 Hz (about three frames) for 0.5 s.
  std::size_t changes = 1;
  while (changes < sent.size() && sent[changes].items != sent[changes - 1].items) ++changes;
  ASSERT_GE(changes, 9u);
  ASSERT_LE(changes, 11u);
  for (std::size_t i = 1; i < changes; ++i) EXPECT_NEAR(sent[i].frame - sent[i - 1].frame, 3, 1);
  // Then the last value again on the next three ticks, then one refresh a second.
  const std::vector<StateItem> last{false, std::int32_t{0}, 29.0f};
  // With the last change near frame 30, the repeats fall near 33, 36 and 39 and the refreshes near
  // 90 and 150. A third refresh would come near 210, after the 180 frames have ended.
  ASSERT_EQ(sent.size(), changes + 5) << "three repeats and two refreshes";
  for (std::size_t i = changes - 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].items, last) << i;
  const int lastChange = sent[changes - 1].frame;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(sent[changes + i].frame, lastChange + 3 * static_cast<int>(i + 1), 1);
  EXPECT_NEAR(sent[changes + 3].frame, lastChange + 60, 3) << "a refresh a second after the change";
  EXPECT_NEAR(sent[changes + 4].frame, lastChange + 120, 3);
}

TEST_F(RoomClientTest, ReceivedStreamsAreReadInOrderAndAMismatchIsLoggedOnce) {
  Load("MultiplayerTestScene");
  EnterRoom(2);
  // The scene object belongs to the master (actor 1): this device reads it.
  GameObject* clock = E().Find("clock");
  NetworkView* view = clock->GetComponent<NetworkView>();
  EXPECT_FALSE(view->IsMine());
  // The items are read in the order flag, count, value, and their types have to match that order.
  fake.Push(event::StreamReceived{{true, 1}, 1, {true, std::int32_t{7}, 2.5f}});
  Frame();
  EXPECT_TRUE(ProbeOf(*clock).flag);
  EXPECT_EQ(ProbeOf(*clock).count, 7);
  EXPECT_EQ(ProbeOf(*clock).value, 2.5f);
  // Of another build: types out of place; the fields stay as they were.
  fake.Push(event::StreamReceived{{true, 1}, 1, {std::int32_t{1}, 3.0f}});
  // This stream is too short, while the one before it has an integer where the flag belongs. Both
  // are rejected, yet the object gets a single log line.
  fake.Push(event::StreamReceived{{true, 1}, 1, {std::int32_t{1}}});
  Frame();
  EXPECT_EQ(ProbeOf(*clock).count, 7);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "Multiplayer: scene object 1: the received stream does not match the object's components"}));
  EXPECT_EQ(fake.Count<request::SendStreams>(), 0u) << "a reader never sends";
}

// Ownership of a scene object is worked out from the current master, so it changes with
// MasterSwitched and no request is needed.
TEST_F(RoomClientTest, SceneObjectsFollowTheMasterClient) {
  Load("MultiplayerTestScene");
  NetworkView* view = E().Find("clock")->GetComponent<NetworkView>();
  EXPECT_TRUE(view->IsMine()) << "outside a room the game owns its scene";
  EnterRoom(2);
  EXPECT_FALSE(view->IsMine());
  fake.Push(event::MasterSwitched{2});
  Frame();
  EXPECT_TRUE(view->IsMine());
  // Three frames cover one tick of the send rate, enough for the new owner's first stream.
  Frames(3);
  ASSERT_GE(fake.Count<request::SendStreams>(), 1u);
  EXPECT_EQ(fake.Requests<request::SendStreams>()[0].entries[0].view, (ViewKey{true, 1}));

  auto& twin = E().CreateObject("twin");
  // The object is inactive while its id is set, so the view first claims id 1 when it is
  // activated. The scene's clock already holds that id, and the clash is reported as an error.
  twin.SetActive(false);
  twin.AddComponent<NetworkView>().sceneViewId = 1;
  twin.SetActive(true);
  auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scene view id 1 is taken"), std::string::npos);
}

TEST_F(RoomClientTest, TheMastersSceneIsLoadedHereAndWhatFollowsWaitsForIt) {
  Load("MultiplayerTestOther");
  fake.SetAutomaticallySyncScene(true);
  EnterRoom(2);
  fake.Push(event::SceneLoaded{"MultiplayerTestScene"});
  // Both events wait for the same frame. If the object were created before the new scene stood,
  // the load would sweep it away, so it is held back until the frame after.
  fake.Push(event::ObjectCreated{{1, "fighter", 1, {}, 0, 0}, 1});
  Frame();
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestScene");
  EXPECT_EQ(fake.FindView({false, 1}), nullptr) << "held until the scene stands";
  Frame();
  EXPECT_NE(fake.FindView({false, 1}), nullptr);
  EXPECT_EQ(fake.CurrentRoom()->scene, "MultiplayerTestScene");

  // Only the master loads for the room.
  fake.LoadLevel("MultiplayerTestOther");
  // A guest's LoadLevel inside a room neither sends a request nor changes its own scene.
  EXPECT_EQ(fake.Count<request::LoadScene>(), 0u);
  Frame();
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestScene");
  Log();
}

// The master loads at once, and the service later sends its loads back. Each of these answers has
// to be matched with a load already made, since loading again would rebuild the scene and destroy
// what was created in it.
TEST_F(RoomClientTest, TheMastersOwnLoadsComingBackLateSweepNothingAway) {
  fake.SetAutomaticallySyncScene(true);
  EnterRoom(1);
  // Two loads, then objects made in the second scene before either answer comes.
  fake.LoadLevel("MultiplayerTestOther");
  fake.LoadLevel("MultiplayerTestScene");
  Frame();
  ASSERT_EQ(E().CurrentSceneName(), "MultiplayerTestScene");
  // A Ref turns false when its object is destroyed, so the two show whether the scene was built
  // again.
  Ref<GameObject> clock = E().Find("clock");
  Ref<GameObject> mine = fake.Instantiate("fighter", {}, 0, 0);
  ASSERT_TRUE(clock && mine);
  Number(1);
  fake.Push(event::SceneLoaded{"MultiplayerTestOther"});
  fake.Push(event::SceneLoaded{"MultiplayerTestScene"});
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestScene");
  EXPECT_TRUE(clock) << "the scene was not built again";
  EXPECT_TRUE(mine);
  EXPECT_EQ(fake.FindView({false, 1}), mine->GetComponent<NetworkView>());
  EXPECT_EQ(fake.CurrentRoom()->scene, "MultiplayerTestScene");

  // A load the service refused has its answer too; the next load, by whoever, is loaded.
  fake.LoadLevel("MultiplayerTestOther");
  // The refusal settles the load of MultiplayerTestOther. If it did not, the SceneLoaded behind it
  // would be taken for that load's answer and skipped, and the device would stay in the wrong
  // scene.
  fake.Push(event::RequestRefused{event::RefusedRequest::kLoadScene, "no"});
  fake.Push(event::SceneLoaded{"MultiplayerTestScene"});
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestScene");
  Log();
}

TEST_F(RoomClientTest, ALateJoinerLoadsTheRoomsSceneAndSyncOffLoadsNothing) {
  for (bool sync : {true, false}) {
    SCOPED_TRACE(sync);
    Load("MultiplayerTestOther");
    fake.SetAutomaticallySyncScene(sync);
    // The scene comes with the room itself here, not with a SceneLoaded event, and the frame
    // inside EnterRoom is enough to load it.
    EnterRoom(2, TwoPlayerRoom("MultiplayerTestScene"));
    EXPECT_EQ(E().CurrentSceneName(), sync ? "MultiplayerTestScene" : "MultiplayerTestOther");
    // The next pass calls Connect again, which is refused unless this connection has ended.
    fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
    Frame();
  }
}

TEST_F(RoomClientTest, NoSceneIsLoadedWhileARoomIsBeingLeftOrJoined) {
  // The master left its waiting room just as the opponent came in: neither its
  // own start nor the room's load may put it into a match alone.
  Load("MultiplayerTestOther");
  fake.SetAutomaticallySyncScene(true);
  EnterRoom(1);
  // The leave is requested but LeftRoom has not come yet. In between, both the device's own
  // LoadLevel and the room's SceneLoaded are ignored.
  ASSERT_TRUE(fake.LeaveRoom(false));
  fake.LoadLevel("MultiplayerTestScene");
  fake.Push(event::SceneLoaded{"MultiplayerTestScene"});
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestOther");
  EXPECT_EQ(fake.Count<request::LoadScene>(), 0u);
  fake.Push(event::LeftRoom{});
  Frame();

  ASSERT_TRUE(fake.JoinRoom("r1"));
  // The same holds between JoinRoom and JoinedRoom: the load is dropped, not kept for later.
  fake.LoadLevel("MultiplayerTestScene");
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestOther");
  EXPECT_EQ(fake.Count<request::LoadScene>(), 0u);

  // Back in a room, the device leaves the service at once: the room's scene,
  // which follows its arrival, is not for it and sweeps nothing away.
  fake.Push(event::JoinedRoom{TwoPlayerRoom(), 1, false});
  Frame();
  // From this call on the client no longer follows the room, even though the Disconnected event
  // only comes afterwards.
  fake.Disconnect();
  fake.Push(event::SceneLoaded{"MultiplayerTestScene"});
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestOther");
  fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
  Frame();
  ASSERT_TRUE(fake.Connect());
  fake.Push(event::ConnectedToMaster{});
  Frame();
  ASSERT_TRUE(fake.JoinRoom("r1"));

  // Outside any room a load is this device's own, as before.
  fake.Push(event::JoinedRoom{TwoPlayerRoom(), 1, false});
  Frame();
  ASSERT_TRUE(fake.LeaveRoom(false));
  fake.Push(event::LeftRoom{});
  Frame();
  // LeftRoom has been handled, so the load happens locally.
  fake.LoadLevel("MultiplayerTestScene");
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MultiplayerTestScene");
  Log();
}

TEST_F(RoomClientTest, LeavingDropsCreatedCopiesAndARejoinTakesOwnObjectsBack) {
  Load("MultiplayerTestScene");
  EnterRoom(2);
  GameObject* first = fake.Instantiate("fighter", {}, 0, 0);
  // The request is kept by value because its tag and contents are sent again after the rejoin.
  auto created = fake.Requests<request::CreateObject>()[0];
  Number(4);
  Frame();
  EXPECT_EQ(first->GetComponent<NetworkView>()->ViewId(), 4);
  fake.LeaveRoom(true);
  fake.Push(event::LeftRoom{});
  Frame();
  EXPECT_EQ(fake.FindView({false, 4}), nullptr);
  EXPECT_EQ(recorder.Take(), (Events{"left"}));

  ASSERT_TRUE(fake.RejoinRoom("r1"));
  EXPECT_TRUE(fake.Requests<request::JoinRoom>().back().rejoin);
  fake.Push(event::JoinedRoom{TwoPlayerRoom(), 2, false});
  created.object.id = 4;
  created.object.ownerActor = 2;
  // The service replays the creation with its old number. The copy from before was dropped on
  // leaving, so a new one is built, and it is ours because its owner, actor 2, is the local player
  // again.
  fake.Push(event::ObjectCreated{created.object, created.tag});
  Frame();
  ASSERT_NE(fake.FindView({false, 4}), nullptr);
  EXPECT_TRUE(fake.FindView({false, 4})->IsMine()) << "still ours, from the room's cache";
}

TEST_F(RoomClientTest, ADisconnectEndsTheRoomAndDropsEventsStillQueued) {
  Load("MultiplayerTestScene");
  EnterRoom(1);
  fake.Instantiate("fighter", {}, 0, 0);
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  // This event is queued behind the disconnect and must not be heard, as the room it speaks of has
  // ended by then. The listeners hear only the disconnect, with no "left" before it.
  fake.Push(event::PlayerEntered{{3, "late", false}});
  Frame();
  EXPECT_EQ(recorder.Take(), (Events{"disconnected Timeout"}));
  EXPECT_FALSE(fake.InRoom());
  EXPECT_FALSE(fake.IsConnected());
  EXPECT_TRUE(fake.Connect()) << "a new connection can start";
}

}  // namespace
