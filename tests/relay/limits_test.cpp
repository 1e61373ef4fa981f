/*
 * Sends the relay what it must turn down, such as bad versions, malformed or oversized messages,
 * floods and players beyond its capacity, and checks three things: the answer or disconnect reason
 * the client gets, the drop counter that records it, and that other players carry on. Most tests
 * use the fixture's relay and clients, and those that need tight limits call Start with their own
 * options before any client joins. The last ones cover the metrics, the command line and shutdown.
 */
#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using namespace net;

using Limits = RelayTest;

TEST_F(Limits, AnotherProtocolVersionIsRefusedClearly) {
  TestClient c;
  ASSERT_TRUE(c.Connect(relay().port()));
  auto hello = Encode(Hello{"", "Old"});
  // The first byte of a message is the protocol version; the rest stays a valid Hello, so nothing
  // else can cause the refusal.
  hello[0] = kProtocolVersion + 1;
  c.SendBytes(hello);
  Refused refused = c.Expect<Refused>();
  EXPECT_EQ(refused.code, ResultCode::kVersionMismatch);
  EXPECT_NE(refused.message.find("version"), std::string::npos) << refused.message;
  EXPECT_EQ(c.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kVersionMismatch));
  EXPECT_EQ(Drops("version"), 1);
}

TEST_F(Limits, BadHellosAndRequestsBeforeHelloAreRefused) {
  TestClient early;
  ASSERT_TRUE(early.Connect(relay().port()));
  early.Send(JoinLobby{});
  EXPECT_EQ(early.Expect<RequestRefused>().code, ResultCode::kNotWelcomed);
  // The same connection goes on to say Hello and is welcomed, so asking too early costs a refusal
  // and not the connection.
  early.Send(Hello{"", "Early"});
  early.Expect<Welcome>();
  early.Send(Hello{"", "Again"});
  EXPECT_EQ(early.Expect<RequestRefused>().code, ResultCode::kAlreadyWelcomed);

  TestClient rude;
  ASSERT_TRUE(rude.Connect(relay().port()));
  // A line break is not allowed in a nickname. Unlike the early request above, a bad Hello also
  // ends the connection.
  rude.Send(Hello{"", "line\nbreak"});
  EXPECT_EQ(rude.Expect<Refused>().code, ResultCode::kInvalidName);
  EXPECT_EQ(rude.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kMalformed));
}

TEST_F(Limits, OversizedAndMalformedMessagesAreDroppedAndCounted) {
  TestClient& master = Creator("Aiko", "Duel");
  TestClient& other = Joiner("Ren", "Duel");
  std::vector<std::uint8_t> big(kMaxMessageBytes + 100, 0);
  big[0] = kProtocolVersion;
  big[1] = static_cast<std::uint8_t>(MessageType::kStream);
  other.SendBytes(big);
  // A create request that ends after one byte of its body, then an event that the relay sends and
  // does not accept; together they make the two malformed drops.
  other.SendBytes({kProtocolVersion, static_cast<std::uint8_t>(MessageType::kCreateObject), 200});
  other.SendBytes({kProtocolVersion, static_cast<std::uint8_t>(MessageType::kJoinedRoom)});
  // Gives the relay time to handle all three messages before its counters are read.
  other.Wait(100);
  EXPECT_EQ(Drops("too_large"), 1);
  EXPECT_EQ(Drops("malformed"), 2);
  // The connection and the room carry on.
  other.Send(SetNickname{"Ren2"});
  // Arrival at the master proves both that the sender is still connected and that it is still in
  // the room.
  EXPECT_EQ(master.Expect<NicknameChanged>().nickname, "Ren2");
}

// What the relay cannot read or will not take is answered all the same, so
// a client never mistakes a refused request for a slow one; streams are not
// requests and get no answer.
TEST_F(Limits, EveryRequestRefusedUnreadIsAnsweredWithItsCode) {
  TestClient& p = Player("Mai");
  auto type = [](MessageType t) { return static_cast<std::uint8_t>(t); };
  // A name one byte over its limit, written by hand: the encoder refuses it.
  std::vector<std::uint8_t> longName = {kProtocolVersion, type(MessageType::kCreateRoom), 65};
  longName.insert(longName.end(), 65, 'n');
  longName.insert(longName.end(), {2, 0});
  std::vector<std::uint8_t> cut = Encode(JoinRoom{"Duel", 0, {}});
  cut.resize(cut.size() - 5);
  std::vector<std::uint8_t> trailing = Encode(LeaveRoom{0});
  trailing.push_back(0);
  std::vector<std::uint8_t> huge = {kProtocolVersion, type(MessageType::kSetNickname)};
  // The version and type bytes stay in front of the filler, so the relay can still name the
  // request in its answer.
  huge.resize(kMaxMessageBytes + 1, 'x');
  std::vector<std::uint8_t> cutStream = Encode(Stream{{{1, {true}}}});
  cutStream.pop_back();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // The type byte as it was sent, even for a type the relay does not know: 0x30 must come back
    // as 0x30.
    std::uint8_t request;  // 0: no answer
    ResultCode code;
  };
  const std::vector<Case> cases = {
      {"a 65-byte room name", longName, type(MessageType::kCreateRoom), ResultCode::kMalformed},
      {"a request cut short", cut, type(MessageType::kJoinRoom), ResultCode::kMalformed},
      {"a byte after the last field", trailing, type(MessageType::kLeaveRoom), ResultCode::kMalformed},
      {"over 1200 bytes", huge, type(MessageType::kSetNickname), ResultCode::kMessageTooLarge},
      {"an unknown type", {kProtocolVersion, 0x30}, 0x30, ResultCode::kMalformed},
      {"an event sent to the relay", {kProtocolVersion, type(MessageType::kJoinedLobby)},
       type(MessageType::kJoinedLobby), ResultCode::kMalformed},
      {"a stream cut short", cutStream, 0, ResultCode::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.SendBytes(c.bytes);
    if (c.request == 0) {
      // Silence is the expected result for the broken stream, so it has to last a while before it
      // counts.
      EXPECT_TRUE(p.Nothing<RequestRefused>(300));
      continue;
    }
    RequestRefused refused = p.Expect<RequestRefused>(1000);
    EXPECT_EQ(refused.request, c.request);
    EXPECT_EQ(refused.code, c.code) << ResultCodeName(refused.code);
    EXPECT_FALSE(refused.message.empty());
  }

  // Over the message rate (the default bucket holds 400): each refused
  // request is answered, with rate-limited, and the peer stays on.
  const int sent = 460;
  for (int i = 0; i < sent; ++i) p.Send(SetNickname{"m" + std::to_string(i)});
  int changed = 0, limited = 0;
  for (;;) {
    // Expect throws when nothing of its type comes in time, so half a second of quiet ends the
    // count.
    try {
      RequestRefused r = p.Expect<RequestRefused>(500);
      EXPECT_EQ(r.request, type(MessageType::kSetNickname));
      EXPECT_EQ(r.code, ResultCode::kRateLimited);
      ++limited;
    } catch (const std::runtime_error&) {
      break;
    }
  }
  for (;;) {
    try {
      p.Expect<NicknameChanged>(100);
      ++changed;
    } catch (const std::runtime_error&) {
      break;
    }
  }
  EXPECT_GT(limited, 0);
  // How many are refused depends on how far the bucket refills during the sending, so only the sum
  // is exact: each request ends in one answer or the other.
  EXPECT_EQ(changed + limited, sent) << "a request got no answer";
  EXPECT_EQ(limited, Drops("rate_limited"));
  EXPECT_EQ(p.WaitDisconnect(200), -1);
}

TEST_F(Limits, AFloodIsCutOffWithoutHoldingUpTheOthers) {
  // At 20 a second the bucket holds 40. Of the 300 messages about 40 pass, the next 20 are
  // refused, and the 21st refusal goes past the rate and ends the connection.
  Start({"--max-messages-per-second", "20"});
  TestClient& master = Creator("Aiko", "Duel");
  TestClient& other = Joiner("Ren", "Duel");
  master.Send(CreateObject{1, "canvas", 0, 0, 0, 0, 0});
  const std::uint32_t canvas = master.Expect<ObjectCreated>().objectId;
  TestClient& flooder = Player("Flood");
  for (int i = 0; i < 300; ++i) flooder.Send(SetNickname{"x" + std::to_string(i)});
  Stream s;
  s.entries = {{canvas, {std::int32_t{1}}}};
  // Sent after the flood was queued, so its arrival shows that one peer's backlog does not block
  // another's stream.
  master.Send(s, kStreamChannel, false);
  EXPECT_EQ(other.Expect<Stream>().entries, s.entries);
  EXPECT_EQ(flooder.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kFlooding));
  EXPECT_GE(Drops("rate_limited"), 21);
  EXPECT_EQ(relay().Metric("duel_relay_limit_disconnects_total"), 1);
  // The bucket holds twice the rate: the first 40 went through.
  EXPECT_GE(relay().Metric("duel_relay_messages_total{direction=\"in\"}"), 40);
}

// A host that holds all the players it may still has peers to say so with;
// the metrics show how full each host is.
TEST_F(Limits, AFullHostTellsNewcomersSoAndTheMetricsShowHowFullEachHostIs) {
  Start({"--threads", "2", "--max-players", "4"});
  ASSERT_EQ(relay().ports().size(), 2u);
  // Builds the labelled series name, for example duel_relay_host_players{host="0"}.
  auto host = [&](const char* series, int index) {
    return relay().Metric(std::string(series) + "{host=\"" + std::to_string(index) + "\"}");
  };
  // Read from the relay because the host plan leaves spare places: the limit of a host is not
  // simply 4 players over 2 hosts.
  const double limit = host("duel_relay_host_player_limit", 0);
  ASSERT_GE(limit, 2);
  EXPECT_EQ(host("duel_relay_host_player_limit", 1), limit);
  EXPECT_GT(host("duel_relay_host_peer_limit", 0), limit);
  for (int i = 0; i < limit; ++i) Player("p" + std::to_string(i));
  EXPECT_EQ(host("duel_relay_host_players", 0), limit);

  TestClient late;
  ASSERT_TRUE(late.Connect(relay().port())) << "no peer was left to refuse with";
  // Connecting works because the host keeps more peers than players; the refusal comes as the
  // answer to Hello.
  late.Send(Hello{"", "Late"});
  Refused refused = late.Expect<Refused>();
  EXPECT_EQ(refused.code, ResultCode::kRelayFull);
  EXPECT_EQ(late.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kRelayFull));
  EXPECT_EQ(Drops("relay_full"), 1);
  // A refused peer must not take a player's place, or the count would pass the limit.
  EXPECT_EQ(host("duel_relay_host_players", 0), limit) << "the refused peer was counted";

  // The other host has room of its own; a place freed is taken again.
  TestClient elsewhere;
  elsewhere.Join(relay().ports()[1], "Elsewhere");
  EXPECT_EQ(host("duel_relay_host_players", 1), 1);
  EXPECT_EQ(host("duel_relay_host_connections", 1), 1);
  // The fixture keeps its clients in the order they were made, so this is the first player of host
  // 0, and its leaving frees one place.
  clients_.front()->Leave();
  TestClient next;
  EXPECT_EQ(next.Join(relay().port(), "Next").nickname, "Next");
  EXPECT_EQ(host("duel_relay_host_players", 0), limit);
}

TEST_F(Limits, RoomsPerPeerCountRoomsThatStillExist) {
  Start({"--rooms-per-peer", "2", "--empty-room-ttl-ms", "600"});
  TestClient& p = Player("Builder");
  for (const char* name : {"one", "two"}) {
    p.Send(CreateRoom{name, 2, 0});
    p.Expect<JoinedRoom>();
    p.Send(LeaveRoom{0});
    p.Expect<LeftRoom>();
  }
  p.Send(CreateRoom{"three", 2, 0});
  EXPECT_EQ(p.Expect<CreateRoomFailed>().code, ResultCode::kTooManyRooms);
  EXPECT_EQ(Drops("too_many_rooms"), 1);
  // Once the empty rooms are gone the peer may create again.
  p.Wait(900);
  p.Send(CreateRoom{"three", 2, 0});
  EXPECT_EQ(p.Expect<JoinedRoom>().room, "three");
}

TEST_F(Limits, APeerThatNeverSaysHelloIsDisconnected) {
  TestClient silent;
  ASSERT_TRUE(silent.Connect(relay().port()));
  // The connection itself succeeds; the 8 seconds only need to be longer than the relay's own wait
  // for Hello.
  EXPECT_EQ(silent.WaitDisconnect(8000), static_cast<long>(DisconnectReason::kHelloTimeout));
}

TEST_F(Limits, MetricsCountPlayersRoomsAndTraffic) {
  Creator("Aiko", "Duel");
  Joiner("Ren", "Duel");
  Player("Idle");
  EXPECT_EQ(relay().Metric("duel_relay_players"), 3);
  EXPECT_EQ(relay().Metric("duel_relay_connections"), 3);
  EXPECT_EQ(relay().Metric("duel_relay_rooms"), 1);
  // Six is the least this setup sends: three welcomes, a JoinedRoom for each of the two players in
  // the room, and PlayerEntered for the creator.
  EXPECT_GE(relay().Metric("duel_relay_messages_total{direction=\"out\"}"), 6);
  EXPECT_GT(relay().Metric("duel_relay_bytes_total{direction=\"in\"}"), 0);
  clients_[2]->Leave();
  // The leaving client is given time to get its goodbye to the relay before the metric is read
  // again.
  clients_[2]->Wait(100);
  EXPECT_EQ(relay().Metric("duel_relay_players"), 2);
}

TEST(Program, HelpSaysHowToRunItAndBadOptionsFail) {
  server_test::ChildProcess help({DUEL_RELAY_BIN, "--help"},
                                 [](const std::string& out) { return out.find("--directory") != std::string::npos; });
  EXPECT_NE(help.output().find("usage: duel-relay"), std::string::npos);
  EXPECT_EQ(help.Stop(0), 0);
  server_test::ChildProcess bad({DUEL_RELAY_BIN, "--threads", "none"}, [](const std::string&) { return true; });
  // Stop returns the raw wait status, which holds the exit code in its second byte: 2 << 8 is 512,
  // a normal exit with code 2.
  EXPECT_EQ(bad.Stop(0), 2 << 8) << "exit status 2 for a bad option";
}

TEST_F(Limits, SigtermStopsCleanlyAndTellsThePeers) {
  TestClient& p = Creator("Aiko", "Duel");
  EXPECT_EQ(relay().Stop(SIGTERM), 0);
  // The relay process has already ended here, so the reason must have been sent to the peer before
  // it exited.
  EXPECT_EQ(p.WaitDisconnect(3000), static_cast<long>(DisconnectReason::kShutdown));
}

}  // namespace
}  // namespace relay_test
