#include <algorithm>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using namespace net;

const RoomListEntry* Find(const std::vector<RoomListEntry>& rooms, const std::string& name) {
  auto it = std::find_if(rooms.begin(), rooms.end(), [&](const RoomListEntry& e) { return e.name == name; });
  return it == rooms.end() ? nullptr : &*it;
}

// The next list update naming `name`, skipping updates about other rooms.
RoomListEntry NextListing(TestClient& c, const std::string& name) {
  for (;;) {
    RoomList list = c.Expect<RoomList>();
    if (const RoomListEntry* e = Find(list.rooms, name)) return *e;
  }
}

using Rooms = RelayTest;

TEST_F(Rooms, LobbyListsRoomsAndTheirChangesAndAJoinerSeesThePlayersInOrder) {
  TestClient& watcher = Player("Watcher");
  watcher.Send(JoinLobby{});
  watcher.Expect<JoinedLobby>();
  RoomList first = watcher.Expect<RoomList>();
  EXPECT_EQ(first.flags, kListReset);
  EXPECT_TRUE(first.rooms.empty());

  TestClient& aiko = Player("Aiko");
  aiko.Send(CreateRoom{"Test", 2, 0});
  JoinedRoom created = aiko.Expect<JoinedRoom>();
  EXPECT_EQ(created.room, "Test");
  EXPECT_EQ(created.flags, kJoinedCreated);
  EXPECT_EQ(created.localActor, 1);
  EXPECT_EQ(created.masterActor, 1);
  EXPECT_EQ(created.players, (std::vector<PlayerInfo>{{1, 0, "Aiko"}}));
  EXPECT_EQ(NextListing(watcher, "Test"), (RoomListEntry{"Test", 1, 2, 0}));

  TestClient& ren = Player("Ren");
  ren.Send(JoinRoom{"Test", 0, {}});
  JoinedRoom joined = ren.Expect<JoinedRoom>();
  EXPECT_EQ(joined.flags, 0);
  EXPECT_EQ(joined.localActor, 2);
  EXPECT_EQ(joined.masterActor, 1);
  EXPECT_EQ(joined.players, (std::vector<PlayerInfo>{{1, 0, "Aiko"}, {2, 0, "Ren"}}));
  EXPECT_NE(joined.rejoinTicket, created.rejoinTicket);
  PlayerEntered entered = aiko.Expect<PlayerEntered>();
  EXPECT_EQ(entered.player, (PlayerInfo{2, 0, "Ren"}));
  EXPECT_EQ(NextListing(watcher, "Test"), (RoomListEntry{"Test", 2, 2, 0}));
  EXPECT_TRUE(ren.Nothing<PlayerEntered>(50)) << "a joiner is not told about itself";

  // The room goes when its last player leaves (the empty-room time-to-live
  // is 10 s by default, so only the count changes now).
  ren.Send(LeaveRoom{0});
  ren.Expect<LeftRoom>();
  EXPECT_EQ(aiko.Expect<PlayerLeft>().actor, 2);
  EXPECT_EQ(NextListing(watcher, "Test").playerCount, 1);
}

TEST_F(Rooms, ListsAreSplitHideHiddenRoomsAndShowClosedOnes) {
  TestClient& owner = Player("Owner");
  // More rooms than one RoomList message holds, from a few creators.
  std::vector<std::unique_ptr<TestClient>> creators;
  for (int i = 0; i < 24; ++i) {
    TestClient& c = Player("c" + std::to_string(i));
    c.Send(CreateRoom{"room " + std::to_string(i), 4,
                      static_cast<std::uint8_t>(i == 0   ? kRoomHidden
                                                : i == 1 ? kRoomClosed
                                                         : 0)});
    c.Expect<JoinedRoom>();
  }
  owner.Send(JoinLobby{});
  owner.Expect<JoinedLobby>();
  std::vector<RoomListEntry> all;
  RoomList part = owner.Expect<RoomList>();
  EXPECT_EQ(part.flags, kListReset);
  all = part.rooms;
  owner.Wait(200);
  while (true) {
    try {
      RoomList more = owner.Expect<RoomList>(10);
      EXPECT_EQ(more.flags, 0) << "only the first part resets the list";
      all.insert(all.end(), more.rooms.begin(), more.rooms.end());
    } catch (const std::runtime_error&) {
      break;
    }
  }
  EXPECT_GT(all.size(), part.rooms.size()) << "the list came in one message";
  EXPECT_EQ(all.size(), 23u);
  EXPECT_EQ(Find(all, "room 0"), nullptr) << "a hidden room is listed";
  ASSERT_NE(Find(all, "room 1"), nullptr);
  EXPECT_EQ(Find(all, "room 1")->flags, kRoomClosed);
}

// A room created hidden is in no list in any form, whatever happens to it;
// a listed room that hides is sent once, as removed, and then never again.
TEST_F(Rooms, AHiddenRoomNeverReachesALobbyAndAListedOneThatHidesLeavesItOnce) {
  Start({"--empty-room-ttl-ms", "0"});
  TestClient& watcher = Player("Watcher");
  watcher.Send(JoinLobby{});
  watcher.Expect<JoinedLobby>();
  std::vector<RoomListEntry> seen;
  auto collectUntil = [&](const std::string& name, std::uint8_t flags) {
    for (;;) {
      RoomList list = watcher.Expect<RoomList>();
      seen.insert(seen.end(), list.rooms.begin(), list.rooms.end());
      if (const RoomListEntry* e = Find(list.rooms, name); e && e->flags == flags) return;
    }
  };
  auto named = [&](const std::string& name) {
    return std::count_if(seen.begin(), seen.end(), [&](const RoomListEntry& e) { return e.name == name; });
  };

  TestClient& secret = Player("Aiko");
  secret.Send(CreateRoom{"Secret", 3, kRoomHidden});
  secret.Expect<JoinedRoom>();
  TestClient& guest = Joiner("Ren", "Secret");
  guest.Send(LeaveRoom{0});
  guest.Expect<LeftRoom>();
  secret.Send(SetRoomFlags{kRoomHidden | kRoomClosed});

  TestClient& open = Creator("Mai", "Open", 3);
  collectUntil("Open", 0);
  open.Send(SetRoomFlags{kRoomHidden});
  collectUntil("Open", kRoomRemoved);
  // Changes of the hidden room, and then both rooms going, are nobody's business.
  guest.Send(JoinRoom{"Open", 0, {}});
  guest.Expect<JoinedRoom>();
  guest.Send(LeaveRoom{0});
  guest.Expect<LeftRoom>();
  open.Send(LeaveRoom{0});
  open.Expect<LeftRoom>();
  secret.Send(LeaveRoom{0});
  secret.Expect<LeftRoom>();
  watcher.Wait(800);
  for (;;) {
    try {
      RoomList list = watcher.Expect<RoomList>(10);
      seen.insert(seen.end(), list.rooms.begin(), list.rooms.end());
    } catch (const std::runtime_error&) {
      break;
    }
  }
  EXPECT_EQ(named("Secret"), 0) << "a room created hidden reached the lobby";
  EXPECT_EQ(named("Open"), 2) << "listed once and removed once, nothing more";
}

TEST_F(Rooms, EveryFailureHasItsEventAndCode) {
  Creator("Aiko", "Full", 1);
  Creator("Ren", "Taken", 2);
  TestClient& closer = Player("Closer");
  closer.Send(CreateRoom{"Closed", 2, kRoomClosed});
  closer.Expect<JoinedRoom>();
  TestClient& p = Player("Mai");
  struct Case {
    const char* what;
    Message request;
    MessageType answer;
    ResultCode code;
  };
  const std::vector<Case> cases = {
      {"taken name", CreateRoom{"Taken", 2, 0}, MessageType::kCreateRoomFailed, ResultCode::kRoomNameTaken},
      {"bad room name", CreateRoom{"tab\there", 2, 0}, MessageType::kCreateRoomFailed, ResultCode::kInvalidName},
      {"too many players", CreateRoom{"Big", 17, 0}, MessageType::kCreateRoomFailed, ResultCode::kInvalidOption},
      {"unknown flag", CreateRoom{"Odd", 2, 0x80}, MessageType::kCreateRoomFailed, ResultCode::kInvalidOption},
      {"no such room", JoinRoom{"Nowhere", 0, {}}, MessageType::kJoinRoomFailed, ResultCode::kRoomNotFound},
      {"full room", JoinRoom{"Full", 0, {}}, MessageType::kJoinRoomFailed, ResultCode::kRoomFull},
      {"closed room", JoinRoom{"Closed", 0, {}}, MessageType::kJoinRoomFailed, ResultCode::kRoomClosed},
      {"forged rejoin", JoinRoom{"Taken", kJoinRejoin, {1, 2, 3}}, MessageType::kJoinRoomFailed,
       ResultCode::kRejoinRefused},
      {"no random room of that size", JoinRandom{7}, MessageType::kJoinRandomFailed, ResultCode::kNoMatchingRoom},
      {"leave outside a room", LeaveRoom{0}, MessageType::kRequestRefused, ResultCode::kNotInRoom},
      {"scene outside a room", LoadScene{"OnlineArena"}, MessageType::kRequestRefused, ResultCode::kNotInRoom},
      {"bad nickname", SetNickname{"bell\x07"}, MessageType::kRequestRefused, ResultCode::kInvalidName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.Send(c.request);
    ResultCode got{};
    auto take = [&](auto m) { got = m.code; };
    switch (c.answer) {
      case MessageType::kCreateRoomFailed:
        take(p.Expect<CreateRoomFailed>(1000));
        break;
      case MessageType::kJoinRoomFailed:
        take(p.Expect<JoinRoomFailed>(1000));
        break;
      case MessageType::kJoinRandomFailed:
        take(p.Expect<JoinRandomFailed>(1000));
        break;
      default:
        take(p.Expect<RequestRefused>(1000));
        break;
    }
    EXPECT_EQ(got, c.code) << ResultCodeName(got);
  }
  // Already in a room: every placing request fails with its own event.
  p.Send(CreateRoom{"", 2, 0});
  p.Expect<JoinedRoom>();
  p.Send(CreateRoom{"Another", 2, 0});
  EXPECT_EQ(p.Expect<CreateRoomFailed>().code, ResultCode::kAlreadyInRoom);
  p.Send(JoinRoom{"Taken", 0, {}});
  EXPECT_EQ(p.Expect<JoinRoomFailed>().code, ResultCode::kAlreadyInRoom);
  p.Send(JoinRandom{0});
  EXPECT_EQ(p.Expect<JoinRandomFailed>().code, ResultCode::kAlreadyInRoom);
  EXPECT_TRUE(p.Nothing<JoinedRoom>(50));
}

TEST_F(Rooms, UnnamedRoomsGetUniqueNamesAndRandomJoinsFillTheFullestOpenRoom) {
  TestClient& a = Player("a");
  a.Send(CreateRoom{"", 3, 0});
  const std::string first = a.Expect<JoinedRoom>().room;
  TestClient& b = Player("b");
  b.Send(CreateRoom{"", 3, 0});
  const std::string second = b.Expect<JoinedRoom>().room;
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind("room-", 0), 0u) << first;
  Joiner("c", second);  // second: 2 of 3, first: 1 of 3

  TestClient& e = Player("e");
  e.Send(JoinRandomOrCreate{0, 2, 0});
  JoinedRoom into = e.Expect<JoinedRoom>();
  EXPECT_EQ(into.room, second) << "not the fullest open room";
  EXPECT_EQ(into.flags, 0);
  TestClient& f = Player("f");
  f.Send(JoinRandom{3});
  EXPECT_EQ(f.Expect<JoinedRoom>().room, first) << "the full room was chosen";
  // Nothing matches a limit of 5: join-random fails, join-or-create makes one.
  TestClient& g = Player("g");
  g.Send(JoinRandom{5});
  EXPECT_EQ(g.Expect<JoinRandomFailed>().code, ResultCode::kNoMatchingRoom);
  g.Send(JoinRandomOrCreate{5, 5, 0});
  JoinedRoom made = g.Expect<JoinedRoom>();
  EXPECT_EQ(made.flags, kJoinedCreated);
  EXPECT_EQ(made.maxPlayers, 5);
  // A room created with no player limit gets the default one.
  TestClient& h = Player("h");
  h.Send(CreateRoom{"", 0, 0});
  EXPECT_EQ(h.Expect<JoinedRoom>().maxPlayers, kDefaultMaxPlayers);
}

// A room whose match has started: closed and hidden by its master, it takes
// nobody new by name or at random and leaves the lobby, while a player of its
// own still comes back with the rejoin ticket.
TEST_F(Rooms, AClosedHiddenRoomTakesNobodyNewButItsOwnPlayersBack) {
  Start({"--player-ttl-ms", "5000"});
  TestClient& watcher = Player("Watcher");
  watcher.Send(JoinLobby{});
  watcher.Expect<RoomList>();
  TestClient& master = Creator("Aiko", "Duel", 3);
  TestClient& guest = Player("Ren");
  guest.Send(JoinRoom{"Duel", 0, {}});
  const JoinedRoom first = guest.Expect<JoinedRoom>();
  EXPECT_EQ(NextListing(watcher, "Duel").flags, 0);

  // Only the room's master sets its flags, and only the known ones.
  guest.Send(SetRoomFlags{kRoomClosed | kRoomHidden});
  EXPECT_EQ(guest.Expect<RequestRefused>().code, ResultCode::kNotMaster);
  EXPECT_EQ(Drops("not_master"), 1);
  watcher.Send(SetRoomFlags{kRoomClosed});
  EXPECT_EQ(watcher.Expect<RequestRefused>().code, ResultCode::kNotInRoom);
  master.Send(SetRoomFlags{0x80});
  EXPECT_EQ(master.Expect<RequestRefused>().code, ResultCode::kInvalidOption);

  master.Send(SetRoomFlags{kRoomClosed | kRoomHidden});
  master.Send(LoadScene{"OnlineArena"});
  guest.Expect<SceneLoaded>();
  // Updates of the players' arrival may come first; a hidden room that
  // stayed listed ends the wait with Expect's time-out.
  while (!(NextListing(watcher, "Duel").flags & kRoomRemoved)) {}
  TestClient& late = Player("Late");
  late.Send(JoinLobby{});
  late.Expect<JoinedLobby>();
  EXPECT_EQ(Find(late.Expect<RoomList>().rooms, "Duel"), nullptr);

  // The room has space, and still: by name, at random, or join-or-create.
  late.Send(JoinRoom{"Duel", 0, {}});
  EXPECT_EQ(late.Expect<JoinRoomFailed>().code, ResultCode::kRoomClosed);
  late.Send(JoinRandom{0});
  EXPECT_EQ(late.Expect<JoinRandomFailed>().code, ResultCode::kNoMatchingRoom);
  late.Send(JoinRandomOrCreate{0, 2, 0});
  const JoinedRoom fresh = late.Expect<JoinedRoom>();
  EXPECT_NE(fresh.room, "Duel");
  EXPECT_EQ(fresh.flags, kJoinedCreated);
  EXPECT_TRUE(late.Nothing<SceneLoaded>(100)) << "the fresh room has no scene";

  // The guest goes away (as a dropped connection does) and comes back into
  // its slot and the match.
  guest.Send(LeaveRoom{1});
  guest.Expect<LeftRoom>();
  EXPECT_EQ(master.Expect<PlayerLeft>().flags, kPlayerInactive);
  guest.Send(JoinRoom{"Duel", kJoinRejoin, first.rejoinTicket});
  const JoinedRoom rejoined = guest.Expect<JoinedRoom>();
  EXPECT_EQ(rejoined.flags, kJoinedRejoined);
  EXPECT_EQ(rejoined.localActor, first.localActor);
  EXPECT_EQ(rejoined.roomFlags, kRoomClosed | kRoomHidden);
  EXPECT_EQ(guest.Expect<SceneLoaded>().scene, "OnlineArena");

  // Open and visible again, it is listed and joinable.
  master.Send(SetRoomFlags{0});
  EXPECT_EQ(NextListing(watcher, "Duel").flags, 0);
  TestClient& third = Player("Mai");
  third.Send(JoinRoom{"Duel", 0, {}});
  EXPECT_EQ(third.Expect<JoinedRoom>().room, "Duel");
}

TEST_F(Rooms, NicknamesChangeForEveryoneAndTheMasterPassesInJoinOrder) {
  TestClient& aiko = Creator("Aiko", "Dojo", 3);
  TestClient& ren = Joiner("Ren", "Dojo");
  TestClient& mai = Joiner("Mai", "Dojo");
  aiko.Clear();
  ren.Clear();

  ren.Send(SetNickname{"Ren \xE2\x9C\x93"});
  for (TestClient* c : {&aiko, &ren, &mai}) {
    NicknameChanged changed = c->Expect<NicknameChanged>();
    EXPECT_EQ(changed.actor, 2);
    EXPECT_EQ(changed.nickname, "Ren \xE2\x9C\x93");
  }
  TestClient& outside = Player("Nobody");
  outside.Send(SetNickname{"Somebody"});
  EXPECT_EQ(outside.Expect<NicknameChanged>().actor, kNoActor);

  aiko.Send(LeaveRoom{0});
  aiko.Expect<LeftRoom>();
  for (TestClient* c : {&ren, &mai}) {
    EXPECT_EQ(c->Expect<PlayerLeft>().actor, 1);
    EXPECT_EQ(c->Expect<MasterChanged>().actor, 2) << "the next in join order is master";
  }
  // The new master's rules hold at once: Mai may not load a scene, Ren may.
  mai.Send(LoadScene{"OnlineArena"});
  EXPECT_EQ(mai.Expect<RequestRefused>().code, ResultCode::kNotMaster);
  ren.Send(LoadScene{"OnlineArena"});
  EXPECT_EQ(mai.Expect<SceneLoaded>().scene, "OnlineArena");
  // A later joiner sees the changed nickname in the list.
  TestClient& late = Player("Late");
  late.Send(JoinRoom{"Dojo", 0, {}});
  JoinedRoom joined = late.Expect<JoinedRoom>();
  EXPECT_EQ(joined.masterActor, 2);
  EXPECT_EQ(joined.players, (std::vector<PlayerInfo>{{2, 0, "Ren \xE2\x9C\x93"}, {3, 0, "Mai"}, {4, 0, "Late"}}));
}

}  // namespace
}  // namespace relay_test
