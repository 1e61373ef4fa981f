// The relay's limits at the limit and one past it, and the rights at their
// edges: an owner that is not the master, a rejoin ticket of a seat that is
// still taken.
#include "relay/relay_fixture.h"
#include "relay/relay_options.h"

namespace relay_test {
namespace {

using namespace net;

using LimitEdges = RelayTest;

// The tag comes back in ObjectCreated, which lets a test tell which request made an object.
CreateObject Canvas(std::uint32_t tag) { return CreateObject{tag, "canvas", 0, 0, 0, 0, 0}; }

// The room has three seats and all are taken, so the owner, the master and a bystander each have
// to hear of the destruction.
TEST_F(LimitEdges, AnOwnerThatIsNotTheMasterDestroysItsOwnObject) {
  TestClient& master = Creator("Aiko", "Duel", 3);
  TestClient& owner = Joiner("Ren", "Duel");
  TestClient& third = Joiner("Mai", "Duel");
  owner.Send(Canvas(1));
  const std::uint32_t id = owner.Expect<ObjectCreated>().objectId;
  master.Expect<ObjectCreated>();
  third.Expect<ObjectCreated>();
  owner.Send(DestroyObject{id});
  for (TestClient* c : {&owner, &master, &third}) EXPECT_EQ(c->Expect<ObjectDestroyed>().objectId, id);
  EXPECT_TRUE(owner.Nothing<RequestRefused>(50));
  EXPECT_EQ(Drops("not_owner"), 0);
  // Gone for a later joiner too.
  master.Send(LeaveRoom{0});
  // The master's leaving also frees the seat that the late joiner needs in this room of three.
  master.Expect<LeftRoom>();
  TestClient& late = Joiner("Late", "Duel");
  EXPECT_TRUE(late.Nothing<ObjectCreated>(100));
}

TEST_F(LimitEdges, ARoomHoldsExactlyItsObjectLimit) {
  TestClient& master = Creator("Aiko", "Duel");
  TestClient& other = Joiner("Ren", "Duel");
  // Half each, so the limit is the room's, not a player's.
  for (std::uint32_t i = 0; i < kMaxObjectsPerRoom; ++i) (i % 2 ? other : master).Send(Canvas(i));
  // The master hears of the objects of both players, so its events alone give the full count.
  std::vector<std::uint32_t> ids;
  for (std::size_t i = 0; i < kMaxObjectsPerRoom; ++i) ids.push_back(master.Expect<ObjectCreated>().objectId);
  EXPECT_TRUE(master.Nothing<RequestRefused>(0));
  EXPECT_TRUE(other.Nothing<RequestRefused>(0));
  other.Send(Canvas(999));
  RequestRefused refused = other.Expect<RequestRefused>();
  EXPECT_EQ(refused.request, static_cast<std::uint8_t>(MessageType::kCreateObject));
  EXPECT_EQ(refused.code, ResultCode::kTooManyObjects);
  EXPECT_EQ(Drops("too_many_objects"), 1);
  // Watched from the master's side, since the refusal alone would not prove that the others were
  // told of no object.
  EXPECT_TRUE(master.Nothing<ObjectCreated>(50)) << "the object over the limit was made";
  // The limit counts the objects that exist.
  master.Send(DestroyObject{ids.front()});
  // The two players' messages have no order between them, so the destruction must be confirmed
  // before the other one asks again.
  master.Expect<ObjectDestroyed>();
  other.Send(Canvas(1000));
  // Tag 1000 shows that this is the new request and not the refused 999 arriving late.
  EXPECT_EQ(master.Expect<ObjectCreated>().tag, 1000u);
}

TEST_F(LimitEdges, ARejoinTicketDoesNotTakeASeatWhosePlayerIsStillThere) {
  // Three seats for two players: one is free, so the ticket cannot be turned away merely because
  // the room is full.
  TestClient& master = Creator("Aiko", "Duel", 3);
  TestClient& seated = Player("Ren");
  seated.Send(JoinRoom{"Duel", 0, {}});
  const JoinedRoom joined = seated.Expect<JoinedRoom>();
  master.Expect<PlayerEntered>();
  seated.Send(Canvas(1));
  const std::uint32_t id = seated.Expect<ObjectCreated>().objectId;
  master.Expect<ObjectCreated>();

  TestClient& thief = Player("Thief");
  thief.Send(JoinRoom{"Duel", kJoinRejoin, joined.rejoinTicket});
  EXPECT_EQ(thief.Expect<JoinRoomFailed>().code, ResultCode::kRejoinRefused);
  EXPECT_TRUE(master.Nothing<PlayerEntered>(100)) << "a second connection took the seat";
  EXPECT_TRUE(seated.Nothing<PlayerLeft>(0));
  // The seat is still the first connection's: its streams go on.
  Stream s;
  // The relay takes a stream only for an object its sender owns, so an arrival at the master with
  // no not_owner drop shows that the seat did not change hands.
  s.entries = {{id, {std::int32_t{7}}}};
  seated.Send(s, kStreamChannel, false);
  EXPECT_EQ(master.Expect<Stream>().entries, s.entries);
  EXPECT_EQ(Drops("not_owner"), 0);
  // Away, the same ticket is the way back.
  seated.Send(LeaveRoom{1});
  // LeaveRoom{1} leaves with the seat kept for a return, and the ticket then gives back the same
  // actor number.
  seated.Expect<LeftRoom>();
  seated.Send(JoinRoom{"Duel", kJoinRejoin, joined.rejoinTicket});
  EXPECT_EQ(seated.Expect<JoinedRoom>().localActor, joined.localActor);
}

TEST_F(LimitEdges, PlayersPerRoomAtTheLimitAndOnePast) {
  TestClient& creator = Player("Host");
  creator.Send(CreateRoom{"TooBig", kMaxPlayersPerRoom + 1, 0});
  EXPECT_EQ(creator.Expect<CreateRoomFailed>().code, ResultCode::kInvalidOption);
  creator.Send(CreateRoom{"Full", kMaxPlayersPerRoom, 0});
  EXPECT_EQ(creator.Expect<JoinedRoom>().maxPlayers, kMaxPlayersPerRoom);
  // Starts at 1 because the creator already holds a seat; the loop fills the rest exactly.
  for (std::size_t i = 1; i < kMaxPlayersPerRoom; ++i) Joiner("P" + std::to_string(i), "Full");
  TestClient& last = Player("OneTooMany");
  last.Send(JoinRoom{"Full", 0, {}});
  EXPECT_EQ(last.Expect<JoinRoomFailed>().code, ResultCode::kRoomFull);
  // 0 asks for the default, the limit.
  last.Send(CreateRoom{"Default", 0, 0});
  EXPECT_EQ(last.Expect<JoinedRoom>().maxPlayers, kDefaultMaxPlayers);
  // The other end: a room of one is full with its creator.
  TestClient& alone = Player("Alone");
  alone.Send(CreateRoom{"Solo", 1, 0});
  EXPECT_EQ(alone.Expect<JoinedRoom>().maxPlayers, 1);
  TestClient& second = Player("Second");
  second.Send(JoinRoom{"Solo", 0, {}});
  EXPECT_EQ(second.Expect<JoinRoomFailed>().code, ResultCode::kRoomFull);
}

// With the defaults a deployment ships.
TEST_F(LimitEdges, RoomsPerPeerAtTheLimitAndOnePast) {
  // Read from the option parser, so the test follows the default when it changes.
  const int limit = relay::ParseRelayOptions({}).roomsPerPeer;
  TestClient& p = Player("Builder");
  for (int i = 0; i < limit; ++i) {
    p.Send(CreateRoom{"room" + std::to_string(i), 2, 0});
    p.Expect<JoinedRoom>();
    // Leaving empties the room but does not give back the creator's allowance: a room counts for
    // as long as it exists, so the loop uses up the limit while never sitting in two rooms.
    p.Send(LeaveRoom{0});
    p.Expect<LeftRoom>();
  }
  p.Send(CreateRoom{"one-too-many", 2, 0});
  EXPECT_EQ(p.Expect<CreateRoomFailed>().code, ResultCode::kTooManyRooms);
}

TEST_F(LimitEdges, TheMessageBucketHoldsTwiceTheRateAndNoMore) {
  Start({"--max-messages-per-second", "10"});
  TestClient& p = Player("Burst");
  // 2.2 seconds at 10 a second would give 22 messages, more than the 20 the bucket holds, so
  // whatever Hello took is back.
  p.Wait(2200);  // the bucket is full again after Hello
  // The burst has to go out within a tenth of a second or so, as the bucket gains one message in
  // that time and the 21st would then pass.
  for (int i = 0; i < 21; ++i) p.Send(SetNickname{"n" + std::to_string(i)});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(p.Expect<NicknameChanged>().nickname, "n" + std::to_string(i));
  EXPECT_TRUE(p.Nothing<NicknameChanged>(100)) << "the 21st message went through";
  EXPECT_EQ(Drops("rate_limited"), 1);
}

TEST_F(LimitEdges, TheHighestRateTheOptionTakesReachesTheClientWhole) {
  Start({"--max-messages-per-second", "65535"});
  TestClient c;
  // 65535 is the largest unsigned 16-bit value, so a narrower or signed field anywhere on the way
  // would change the number the client is told.
  EXPECT_EQ(c.Join(relay().port(), "Fast").maxMessagesPerSecond, 65535);
}

TEST_F(LimitEdges, APeerIsCutOffOnlyPastTheRateOfRefusedMessages) {
  Start({"--max-messages-per-second", "10"});
  TestClient& p = Player("Breaker");
  // The header is valid and the size alone is wrong, so the drop is counted as too_large and not
  // as malformed.
  std::vector<std::uint8_t> big(kMaxMessageBytes + 1, 0);
  big[0] = kProtocolVersion;
  big[1] = static_cast<std::uint8_t>(MessageType::kSetNickname);
  for (int i = 0; i < 10; ++i) p.SendBytes(big);
  p.Wait(200);
  EXPECT_EQ(Drops("too_large"), 10);
  // WaitDisconnect gives -1 while the peer is still connected. Ten refusals equal the rate of 10;
  // the eleventh, sent right after, goes past it.
  EXPECT_EQ(p.WaitDisconnect(100), -1) << "cut off at the limit";
  p.SendBytes(big);
  EXPECT_EQ(p.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kFlooding));
}

TEST_F(LimitEdges, MessagesOfExactlyTheSizeLimitAreRelayedAndOneByteMoreIsDropped) {
  TestClient& master = Creator("Aiko", "Duel");
  TestClient& other = Joiner("Ren", "Duel");
  master.Send(Canvas(1));
  const std::uint32_t id = master.Expect<ObjectCreated>().objectId;
  other.Expect<ObjectCreated>();
  // Entries of the one object, bools, the last one shorter: exactly the limit.
  Stream s;
  // Each entry costs 5 bytes, the 32-bit object id and a count, plus one byte for each bool. The
  // loop takes full entries until the remainder fits in one, which then uses up what is left.
  std::size_t left = kMaxMessageBytes - kStreamHeaderBytes;
  while (left > 0) {
    const std::size_t items = std::min<std::size_t>(kMaxItemsPerEntry, left - 5);
    s.entries.push_back(StreamEntry{id, std::vector<StreamItem>(items, true)});
    left -= 5 + items;
  }
  auto bytes = Encode(s);
  // If the sizes assumed above no longer matched the encoder, the rest would not test the limit,
  // so the test stops here.
  ASSERT_EQ(bytes.size(), kMaxMessageBytes);
  master.SendBytes(bytes, kStreamChannel, true);
  EXPECT_EQ(other.Expect<Stream>().entries, s.entries);
  // One more item in the last entry.
  ++bytes[bytes.size() - s.entries.back().items.size() - 1];
  // The line above raised the count byte just before the last entry's items: with three items the
  // message ends 3 1 1 1, and size - 3 - 1 is the index of that 3. With the byte added here the
  // message stays well formed and is only one byte too long.
  bytes.push_back(1);
  master.SendBytes(bytes, kStreamChannel, true);
  EXPECT_TRUE(other.Nothing<Stream>(150));
  EXPECT_EQ(Drops("too_large"), 1);
}

TEST_F(LimitEdges, ALateJoinerGetsTheStatesOfMoreObjectsThanOneStreamHolds) {
  TestClient& master = Creator("Aiko", "Duel");
  // One more than a stream can carry, so the states cannot reach the late joiner in a single
  // message.
  const std::size_t count = kMaxEntriesPerStream + 1;
  Stream all;
  for (std::uint32_t i = 0; i < count; ++i) master.Send(Canvas(i));
  for (std::size_t i = 0; i < count; ++i) {
    // Each object's state is its own index, so a state paired with the wrong object shows in the
    // final comparison.
    all.entries.push_back({master.Expect<ObjectCreated>().objectId, {std::int32_t{static_cast<int>(i)}}});
  }
  // Exactly the limit of entries in one message, then the rest.
  Stream first, rest;
  first.entries.assign(all.entries.begin(), all.entries.begin() + kMaxEntriesPerStream);
  rest.entries.assign(all.entries.begin() + kMaxEntriesPerStream, all.entries.end());
  master.Send(first, kStreamChannel, true);
  master.Send(rest, kStreamChannel, true);
  // Lets the relay take in both streams before the newcomer joins; otherwise it could get one live
  // instead of from the stored states.
  master.Wait(100);
  TestClient& late = Joiner("Late", "Duel");
  for (std::size_t i = 0; i < count; ++i) late.Expect<ObjectCreated>();
  const Stream batch = late.Expect<Stream>();
  EXPECT_EQ(batch.entries.size(), kMaxEntriesPerStream) << "batches are as full as the format allows";
  std::vector<StreamEntry> got = batch.entries;
  const Stream tail = late.Expect<Stream>();
  // The second batch holds the one entry left over. The joined list must equal what was sent,
  // order included.
  got.insert(got.end(), tail.entries.begin(), tail.entries.end());
  EXPECT_EQ(got, all.entries);
}

TEST_F(LimitEdges, NamesAndNicknamesAtTheLimitAreTakenAndOnePastRefused) {
  const std::string longestName(kMaxRoomNameBytes, 'r');
  // The nickname limit counts code points while the other names are limited in bytes; with plain
  // ASCII letters the two are equal.
  TestClient& p = Player(std::string(kMaxNicknameCodePoints, 'n'));
  p.Send(CreateRoom{longestName, 2, 0});
  EXPECT_EQ(p.Expect<JoinedRoom>().room, longestName);
  p.Send(LoadScene{std::string(kMaxSceneNameBytes, 's')});
  EXPECT_EQ(p.Expect<SceneLoaded>().scene.size(), kMaxSceneNameBytes);
  p.Send(CreateObject{1, std::string(kMaxTemplateNameBytes, 't'), 0, 0, 0, 0, 0});
  EXPECT_EQ(p.Expect<ObjectCreated>().templateName.size(), kMaxTemplateNameBytes);
  p.Send(SetNickname{std::string(kMaxNicknameCodePoints + 1, 'n')});
  EXPECT_EQ(p.Expect<RequestRefused>().code, ResultCode::kInvalidName);
  // One byte past a name's limit cannot be encoded: sent by hand, it is malformed.
  auto join = Encode(JoinRoom{longestName, 0, {}});
  // The name's length byte follows the header. Raising it and inserting one letter after it keeps
  // length and content in step, so the limit is the one rule broken.
  join[kHeaderBytes] = kMaxRoomNameBytes + 1;
  join.insert(join.begin() + kHeaderBytes + 1, 'r');
  TestClient& q = Player("Other");
  q.SendBytes(join);
  q.Wait(100);
  EXPECT_EQ(Drops("malformed"), 1);
  TestClient fresh;
  ASSERT_TRUE(fresh.Connect(relay().port()));
  // Before the welcome a bad nickname ends in Refused, where the same name sent later by
  // SetNickname gets RequestRefused.
  fresh.Send(Hello{"", std::string(kMaxNicknameCodePoints + 1, 'n')});
  EXPECT_EQ(fresh.Expect<Refused>().code, ResultCode::kInvalidName);
}

}  // namespace
}  // namespace relay_test
