/*
 * Tests the wire format of the net messages, the stream item reader and writer, and the rules for
 * names. Encode() turns a Message into bytes that begin with the version and the type, and
 * Decode() gives back either a message or an error code with a detail text. EveryMessage() feeds
 * the round trip, hand-written bytes pin the layout and the refusals, and the encoder is held to
 * the same limits as the decoder.
 */
#include "net/codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/text_rules.h"

namespace {

using namespace net;

// Neighbouring bytes differ, so a ticket that came back shifted by a byte would not compare equal.
Ticket SomeTicket() {
  Ticket t;
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(0xA0 + i);
  return t;
}

// One filled-in value of every message, with the fields away from their defaults.
std::vector<Message> EveryMessage() {
  // A new message type needs a sample in this function: the round-trip test compares the length of
  // the list with the number of types in the variant.
  CreateObject create;
  create.tag = 7;
  create.templateName = "katanaTemplate01";
  create.x = 1.5f;
  create.y = -2.25f;
  create.z = 0.125f;
  create.rotation = 90;
  create.group = 3;
  ObjectCreated created;
  created.objectId = 42;
  created.owner = 2;
  created.tag = 7;
  created.templateName = "canvas";
  created.x = -1;
  created.rotation = 180;
  created.group = 1;
  Stream stream;
  // The first entry holds all three kinds of item, bool, int32 and float; the second has none, as
  // an entry without items must survive too.
  stream.entries = {{5, {true, false, std::int32_t{-3}, 5.9f}}, {kFirstSceneObjectId, {}}};
  JoinedRoom joined;
  joined.room = "Test";
  joined.maxPlayers = 2;
  joined.roomFlags = kRoomClosed;
  joined.localActor = 2;
  joined.masterActor = 1;
  joined.flags = kJoinedRejoined;
  joined.rejoinTicket = SomeTicket();
  // The check mark takes three bytes in UTF-8, so this name is seven bytes long but only five
  // characters.
  joined.players = {{1, 0, "Aiko"}, {2, kPlayerInactive, "Ren \xE2\x9C\x93"}};
  RoomList list;
  list.flags = kListReset;
  list.rooms = {{"a", 1, 2, 0}, {"b", 2, 2, kRoomClosed}, {"c", 0, 0, kRoomRemoved}};
  return {Hello{"0123abcd", "Aiko"},
          JoinLobby{},
          LeaveLobby{},
          SetNickname{"Mai"},
          CreateRoom{"Test", 2, kRoomHidden},
          JoinRoom{"Test", kJoinRejoin, SomeTicket()},
          JoinRandom{2},
          JoinRandomOrCreate{0, 4, kRoomClosed},
          LeaveRoom{1},
          LoadScene{"OnlineArena"},
          create,
          DestroyObject{42},
          DestroyAll{},
          SetRoomFlags{kRoomHidden | kRoomClosed},
          MatchResult{kMatchWon},
          JoinRandomRated{2, 0x0708},
          JoinRandomOrCreateRated{0, 2, kRoomHidden, 65535},
          stream,
          Welcome{"Aiko", 120, 30000, 5000},
          JoinedLobby{},
          LeftLobby{},
          list,
          Redirect{"127.0.0.1:8451", "room-1", SomeTicket()},
          joined,
          CreateRoomFailed{ResultCode::kRoomNameTaken, "taken"},
          JoinRoomFailed{ResultCode::kRoomFull, "full"},
          JoinRandomFailed{ResultCode::kNoMatchingRoom, "none"},
          LeftRoom{},
          PlayerEntered{{3, kPlayerRejoined, "Ibara"}},
          PlayerLeft{3, kPlayerInactive},
          MasterChanged{2},
          NicknameChanged{2, "Nagatomo"},
          SceneLoaded{"OnlineArena", 2},
          created,
          ObjectDestroyed{42},
          AllDestroyed{},
          RequestRefused{static_cast<std::uint8_t>(MessageType::kLoadScene), ResultCode::kNotMaster, "master only"},
          Refused{ResultCode::kVersionMismatch, "speak version 1"}};
}

TEST(Codec, EveryMessageComesBackAsItWasAndEveryShorterPrefixIsRefused) {
  const auto messages = EveryMessage();
  ASSERT_EQ(messages.size(), std::variant_size_v<Message>) << "a message type has no case here";
  for (const Message& m : messages) {
    const auto bytes = Encode(m);
    ASSERT_EQ(bytes[0], kProtocolVersion);
    const DecodeResult back = Decode(bytes);
    ASSERT_TRUE(back.message) << bytes[1] << ": " << back.detail;
    // Encoding again must give the same bytes: every field survived.
    EXPECT_EQ(Encode(*back.message), bytes) << MessageTypeName(static_cast<MessageType>(bytes[1]));
    // The decoded value must also be the same alternative of the variant, not just one that
    // encodes alike.
    EXPECT_EQ(back.message->index(), m.index());
    // Starts at zero bytes and stops one short of the whole, so no message may count as complete
    // before its last byte. For a message without fields that leaves the empty input and the lone
    // version byte.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const DecodeResult cut = Decode(std::span(bytes.data(), n));
      EXPECT_FALSE(cut.message) << MessageTypeName(static_cast<MessageType>(bytes[1])) << " cut at " << n;
      EXPECT_EQ(cut.error, ResultCode::kMalformed);
    }
    // The decoder must use up the input exactly; even one zero too many is refused.
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(Decode(longer).error, ResultCode::kMalformed) << "trailing byte accepted";
  }
}

TEST(Codec, LayoutIsLittleEndianWithLengthPrefixedText) {
  // The bytes within each number differ, so their order can be seen: 0x01020304 goes out as 04 03
  // 02 01.
  const auto bytes = Encode(ObjectCreated{0x01020304, 0x0506, 0x0708090A, "ab", 1.0f, 0, 0, 0, 9});
  // After version and type come the object id in four bytes, the owner in two and the tag in four,
  // then the length 2 with "ab". The last four are x: 1.0 is 0x3F800000, lowest byte first.
  const std::vector<std::uint8_t> head = {kProtocolVersion,
                                          0x4F,
                                          0x04,
                                          0x03,
                                          0x02,
                                          0x01,
                                          0x06,
                                          0x05,
                                          0x0A,
                                          0x09,
                                          0x08,
                                          0x07,
                                          2,
                                          'a',
                                          'b',
                                          0x00,
                                          0x00,
                                          0x80,
                                          0x3F};
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  // Header, id, owner, tag, text with its length byte, four floats and the group: 32 bytes.
  EXPECT_EQ(bytes.size(), 2u + 4 + 2 + 4 + 3 + 16 + 1);
  EXPECT_EQ(bytes.back(), 9);
  // Items: a bool is its tag, an int32 and a float32 a tag and four bytes.
  Stream s;
  s.entries = {{1, {true, std::int32_t{-1}, 0.5f}}};
  // One entry, its id 1 in four bytes, then three items. The 1 is the whole of the true value, 2
  // opens the int32 with FF four times for -1, and 3 opens the float, 0.5 being 0x3F000000.
  const std::vector<std::uint8_t> wire = {
      kProtocolVersion, 0x0E, 1, 1, 0, 0, 0, 3, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0x3F};
  EXPECT_EQ(Encode(s), wire);
}

TEST(Codec, RefusesWhatBreaksALimitOrTheVersion) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ResultCode error;
  };
  // One byte over the limit behind a valid header, so it is the size that gets it refused, with a
  // code of its own.
  std::vector<std::uint8_t> tooLarge(kMaxMessageBytes + 1, 0);
  tooLarge[0] = kProtocolVersion;
  tooLarge[1] = 0x0E;
  // All the bytes that the length announces do follow, so the text is refused for its length and
  // not for being cut short.
  std::vector<std::uint8_t> longNick = {kProtocolVersion, 0x04, static_cast<std::uint8_t>(kMaxNicknameBytes + 1)};
  longNick.resize(longNick.size() + kMaxNicknameBytes + 1, 'a');
  // C0 80 is an overlong form of the zero character and ED A0 80 is the surrogate U+D800; neither
  // is valid UTF-8. The list announces 200 rooms with no bytes behind them, and must be refused
  // rather than read past the end. In the last case 00 00 80 7F is infinity as x, while the rest
  // of the message is complete.
  const std::vector<Case> cases = {
      {"empty", {}, ResultCode::kMalformed},
      {"header only half", {kProtocolVersion}, ResultCode::kMalformed},
      {"other version", {kProtocolVersion + 1, 0x02}, ResultCode::kVersionMismatch},
      {"unknown type", {kProtocolVersion, 0x30}, ResultCode::kMalformed},
      {"over the size limit", tooLarge, ResultCode::kMessageTooLarge},
      {"nickname over its limit", longNick, ResultCode::kMalformed},
      {"text not UTF-8", {kProtocolVersion, 0x04, 2, 0xC0, 0x80}, ResultCode::kMalformed},
      {"surrogate in text", {kProtocolVersion, 0x04, 3, 0xED, 0xA0, 0x80}, ResultCode::kMalformed},
      {"unknown item tag", {kProtocolVersion, 0x0E, 1, 1, 0, 0, 0, 1, 4}, ResultCode::kMalformed},
      {"too many entries", {kProtocolVersion, 0x0E, kMaxEntriesPerStream + 1}, ResultCode::kMalformed},
      {"too many items", {kProtocolVersion, 0x0E, 1, 1, 0, 0, 0, kMaxItemsPerEntry + 1}, ResultCode::kMalformed},
      {"list count beyond the bytes", {kProtocolVersion, 0x43, 0, 200, 0}, ResultCode::kMalformed},
      {"position not finite",
       {kProtocolVersion, 0x0B, 0, 0, 0, 0, 1, 'a', 0, 0, 0x80, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       ResultCode::kMalformed},
  };
  for (const Case& c : cases) {
    const DecodeResult r = Decode(c.bytes);
    EXPECT_FALSE(r.message) << c.what;
    EXPECT_EQ(r.error, c.error) << c.what << ": " << r.detail;
    EXPECT_FALSE(r.detail.empty()) << c.what;
  }
}

TEST(Codec, ARefusalOfAnotherVersionStillReads) {
  auto bytes = Encode(Refused{ResultCode::kVersionMismatch, "this relay speaks version 1"});
  // Other messages with a foreign version byte give kVersionMismatch, but a Refused must still be
  // read, or a peer of another version could not learn why it was turned away.
  bytes[0] = kProtocolVersion + 5;
  const DecodeResult r = Decode(bytes);
  ASSERT_TRUE(r.message) << r.detail;
  EXPECT_EQ(r.version, kProtocolVersion + 5);
  EXPECT_EQ(std::get<Refused>(*r.message).message, "this relay speaks version 1");
}

TEST(Codec, EncoderRefusesWhatTheDecoderWould) {
  EXPECT_THROW(Encode(SetNickname{std::string(kMaxNicknameBytes + 1, 'a')}), std::length_error);
  // A value that is not finite throws the same exception type as a text that is too long.
  EXPECT_THROW(Encode(CreateObject{0, "t", std::numeric_limits<float>::infinity(), 0, 0, 0, 0}), std::length_error);
  Stream big;
  // Both counts are at their limits, not over them, so it is the total size that is too large.
  big.entries.resize(kMaxEntriesPerStream, StreamEntry{1, std::vector<StreamItem>(kMaxItemsPerEntry, 1.0f)});
  // The byte already in the buffer shows that a throw leaves the caller's earlier content as it
  // was, with no half-written message after it.
  std::vector<std::uint8_t> out = {9};
  EXPECT_THROW(EncodeTo(big, out), std::length_error);
  EXPECT_EQ(out, std::vector<std::uint8_t>{9}) << "a refused message left bytes behind";
}

TEST(StreamItems, ReaderTakesItemsInOrderAndFailsOnAWrongType) {
  StreamWriter w;
  w.WriteFloat(5.9f);
  w.WriteInt(3);
  w.WriteBool(true);
  const auto items = w.Take();
  StreamReader r(items);
  EXPECT_EQ(r.ReadFloat(), 5.9f);
  EXPECT_EQ(r.ReadInt(), 3);
  EXPECT_EQ(r.ReadBool(), true);
  EXPECT_FALSE(r.failed());
  // Reading past the end gives nullopt and marks the reader as failed, so a caller can read
  // several items and check failed() once.
  EXPECT_EQ(r.ReadBool(), std::nullopt) << "read past the end";
  EXPECT_TRUE(r.failed());
  StreamReader wrong(items);
  // The first item is a float. The second is an int, but the next ReadInt() must not get it, since
  // the first mismatch spoils the reader for good.
  EXPECT_EQ(wrong.ReadInt(), std::nullopt);
  EXPECT_EQ(wrong.ReadInt(), std::nullopt) << "a failed reader must stay failed";
  EXPECT_TRUE(wrong.failed());
}

TEST(TextRules, NicknamesAndNames) {
  struct Case {
    std::string text;
    bool nicknameOk;
    bool nameOk;
  };
  // An empty nickname is allowed, an empty name is not. Control characters are refused in both:
  // tab, DEL, U+0085 as C2 85, and the line separator U+2028 as E2 80 A8. Nicknames are limited in
  // code points and names in bytes, so one letter over the nickname limit still makes a valid
  // name.
  const std::vector<Case> cases = {
      {"", true, false},
      {"Aiko", true, true},
      {"Ren \xE2\x9C\x93", true, true},
      {"tab\there", false, false},
      {"del\x7F", false, false},
      {"c1\xC2\x85", false, false},
      {"line\xE2\x80\xA8sep", false, false},
      {std::string(kMaxNicknameCodePoints, 'a'), true, true},
      {std::string(kMaxNicknameCodePoints + 1, 'a'), false, true},
      {std::string(kMaxRoomNameBytes + 1, 'a'), false, false},
      {"\xFF", false, false},
  };
  for (const Case& c : cases) {
    // The functions return a problem or nothing, so the negation means that the text was accepted.
    EXPECT_EQ(!NicknameProblem(c.text), c.nicknameOk) << c.text;
    EXPECT_EQ(!NameProblem(c.text, kMaxRoomNameBytes), c.nameOk) << c.text;
  }
}

}  // namespace
