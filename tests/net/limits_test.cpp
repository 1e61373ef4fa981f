// Every limit of the wire format, at the limit and one past it: the value at
// the limit must travel, the one past it must be refused by the encoder and,
// built by hand, by the decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "net/codec.h"
#include "net/text_rules.h"

namespace {

using namespace net;

// One text field of one message type: make puts the given text in that field and fills the others
// with short values, so that a refusal comes from the text under test.
struct TextLimit {
  const char* what;
  std::size_t limit;
  std::function<Message(const std::string&)> make;
};

// A message with two texts has a row for each, as Hello has for its ticket and its nickname.
// Nothing finds the fields by itself: a new text in the wire format is tested once it has a row
// here.
std::vector<TextLimit> TextLimits() {
  return {
      {"Hello relay ticket", kMaxRelayTicketBytes, [](const std::string& t) { return Message{Hello{t, "Aiko"}}; }},
      {"Hello nickname", kMaxNicknameBytes, [](const std::string& t) { return Message{Hello{"tok", t}}; }},
      {"SetNickname", kMaxNicknameBytes, [](const std::string& t) { return Message{SetNickname{t}}; }},
      {"CreateRoom name", kMaxRoomNameBytes, [](const std::string& t) { return Message{CreateRoom{t, 2, 0}}; }},
      {"JoinRoom name", kMaxRoomNameBytes, [](const std::string& t) { return Message{JoinRoom{t, 0, {}}}; }},
      {"LoadScene scene", kMaxSceneNameBytes, [](const std::string& t) { return Message{LoadScene{t}}; }},
      {"CreateObject template", kMaxTemplateNameBytes,
       [](const std::string& t) { return Message{CreateObject{1, t, 0, 0, 0, 0, 0}}; }},
      {"Welcome nickname", kMaxNicknameBytes,
       [](const std::string& t) { return Message{Welcome{t, 200, 30000, 10000}}; }},
      {"RoomList room name", kMaxRoomNameBytes,
       [](const std::string& t) {
         RoomList l;
         l.rooms = {{t, 1, 2, 0}};
         return Message{l};
       }},
      {"Redirect address", kMaxAddressBytes, [](const std::string& t) { return Message{Redirect{t, "r", {}}}; }},
      {"Redirect room", kMaxRoomNameBytes,
       [](const std::string& t) { return Message{Redirect{"127.0.0.1:1", t, {}}}; }},
      {"JoinedRoom room", kMaxRoomNameBytes,
       [](const std::string& t) {
         JoinedRoom j;
         j.room = t;
         return Message{j};
       }},
      {"JoinedRoom player nickname", kMaxNicknameBytes,
       [](const std::string& t) {
         JoinedRoom j;
         // The room name stays short, so that the player's nickname is the text at the limit.
         j.room = "r";
         j.players = {{1, 0, t}};
         return Message{j};
       }},
      {"CreateRoomFailed message", kMaxResultMessageBytes,
       [](const std::string& t) { return Message{CreateRoomFailed{ResultCode::kRoomNameTaken, t}}; }},
      {"JoinRoomFailed message", kMaxResultMessageBytes,
       [](const std::string& t) { return Message{JoinRoomFailed{ResultCode::kRoomFull, t}}; }},
      {"JoinRandomFailed message", kMaxResultMessageBytes,
       [](const std::string& t) { return Message{JoinRandomFailed{ResultCode::kNoMatchingRoom, t}}; }},
      {"PlayerEntered nickname", kMaxNicknameBytes,
       [](const std::string& t) { return Message{PlayerEntered{{2, 0, t}}}; }},
      {"NicknameChanged", kMaxNicknameBytes, [](const std::string& t) { return Message{NicknameChanged{2, t}}; }},
      {"SceneLoaded scene", kMaxSceneNameBytes, [](const std::string& t) { return Message{SceneLoaded{t, 1}}; }},
      {"ObjectCreated template", kMaxTemplateNameBytes,
       [](const std::string& t) { return Message{ObjectCreated{1, 1, 1, t, 0, 0, 0, 0, 0}}; }},
      {"RequestRefused message", kMaxResultMessageBytes,
       [](const std::string& t) {
         return Message{RequestRefused{static_cast<std::uint8_t>(MessageType::kCreateObject),
                                       ResultCode::kTooManyObjects, t}};
       }},
      {"Refused message", kMaxResultMessageBytes,
       [](const std::string& t) { return Message{Refused{ResultCode::kRateLimited, t}}; }},
  };
}

// The encoded message with the text of `limit` 'x' grown by one byte: its
// length byte and one more 'x'.
std::vector<std::uint8_t> OneByteLonger(std::vector<std::uint8_t> bytes, std::size_t limit) {
  // The search starts behind the header and goes on while a length byte and `limit` more bytes
  // still fit, so the range compared below cannot run past the end.
  for (std::size_t at = kHeaderBytes; at + limit < bytes.size(); ++at) {
    // Asking for the run of 'x' too keeps another byte that happens to equal the limit from being
    // taken for the length. With a limit of 3, the bytes 3 x x x become 4 x x x x.
    if (bytes[at] == limit && std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + limit),
                                          [](std::uint8_t b) { return b == 'x'; })) {
      // The length is a single byte, so the limit must be below 255 for the grown value to fit.
      bytes[at] = static_cast<std::uint8_t>(limit + 1);
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1, 'x');
      return bytes;
    }
  }
  // Without this failure the unchanged bytes would go back to the test, which would then blame the
  // decoder for accepting them.
  ADD_FAILURE() << "no text of " << limit << " bytes in the message";
  return bytes;
}

TEST(WireLimits, EveryTextTravelsAtItsLimitAndIsRefusedOnePast) {
  for (const TextLimit& c : TextLimits()) {
    SCOPED_TRACE(c.what);
    const std::string atLimit(c.limit, 'x');
    std::vector<std::uint8_t> bytes;
    ASSERT_NO_THROW(bytes = Encode(c.make(atLimit)));
    const DecodeResult back = Decode(bytes);
    ASSERT_TRUE(back.message) << back.detail;
    // Comparing the bytes needs no equality operator on the message types and still shows that no
    // encoded field changed on the way.
    EXPECT_EQ(Encode(*back.message), bytes);

    EXPECT_THROW(Encode(c.make(atLimit + "x")), std::length_error);
    // The encoder has just refused this text, so the decoder's own check can be reached only with
    // bytes changed by hand.
    const DecodeResult past = Decode(OneByteLonger(bytes, c.limit));
    EXPECT_FALSE(past.message);
    EXPECT_EQ(past.error, ResultCode::kMalformed) << past.detail;
  }
}

// The entries share the number 7, since the counts are what is tested; the test expects the
// decoder to take repeated numbers.
Stream Entries(std::size_t count, std::size_t itemsEach) {
  Stream s;
  s.entries.assign(count, StreamEntry{7, std::vector<StreamItem>(itemsEach, true)});
  return s;
}

// A Stream of exactly `bytes` bytes: entries of bools, the last one shorter.
Stream StreamOfBytes(std::size_t bytes) {
  Stream s;
  // Each entry costs 5 bytes, four for its number and one for its count of items, and then one
  // byte for each bool.
  std::size_t left = bytes - kStreamHeaderBytes;
  while (left > 0) {
    // Fewer than 5 bytes left would make the subtraction wrap around, so a size must divide into
    // full entries with a rest of 0 or at least 5. With 9 bytes left, the last entry gets 4 items
    // and nothing remains.
    const std::size_t items = std::min<std::size_t>(kMaxItemsPerEntry, left - 5);
    s.entries.push_back(StreamEntry{static_cast<std::uint32_t>(s.entries.size() + 1),
                                    std::vector<StreamItem>(items, false)});
    left -= 5 + items;
  }
  return s;
}

TEST(WireLimits, StreamCountsAndTheMessageSizeAtTheLimitAndOnePast) {
  struct Case {
    const char* what;
    Stream atLimit;
    // The at-limit bytes, changed by hand to go one past.
    std::function<void(std::vector<std::uint8_t>&)> onePast;
    // A count past its limit is malformed, while a message whose counts agree with its bytes but
    // which is too long has an error of its own.
    ResultCode error;
  };
  const std::vector<Case> cases = {
      {"entries per message", Entries(kMaxEntriesPerStream, 0),
       [](std::vector<std::uint8_t>& b) {
         b[kHeaderBytes] = kMaxEntriesPerStream + 1;
         // The entry that the raised count promises: number 7, lowest byte first, and no items.
         // With it the bytes agree with the count, and just the limit is broken.
         b.insert(b.end(), {7, 0, 0, 0, 0});
       },
       ResultCode::kMalformed},
      {"items per entry", Entries(1, kMaxItemsPerEntry),
       [](std::vector<std::uint8_t>& b) {
         // The first entry starts behind the stream header, and its count of items follows the
         // four bytes of its number.
         b[kStreamHeaderBytes + 4] = kMaxItemsPerEntry + 1;
         b.push_back(1);
       },
       ResultCode::kMalformed},
      {"message bytes", StreamOfBytes(kMaxMessageBytes),
       [](std::vector<std::uint8_t>& b) {
         // The last entry is shorter than the limit of items: it takes one more.
         const std::size_t lastItems = (kMaxMessageBytes - kStreamHeaderBytes) % (5 + kMaxItemsPerEntry) - 5;
         // The message ends with the last entry's count and its items, so the count lies just
         // before those items. With 4 items it is the fifth byte from the end.
         ++b[b.size() - lastItems - 1];
         b.push_back(0);
       },
       ResultCode::kMessageTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes;
    ASSERT_NO_THROW(bytes = Encode(c.atLimit));
    const DecodeResult back = Decode(bytes);
    ASSERT_TRUE(back.message) << back.detail;
    EXPECT_EQ(std::get<Stream>(*back.message).entries, c.atLimit.entries);

    // This changes the bytes in place, so the round trip at the limit has to be checked before it.
    c.onePast(bytes);
    const DecodeResult past = Decode(bytes);
    EXPECT_FALSE(past.message);
    EXPECT_EQ(past.error, c.error) << past.detail;
  }
  // Proves that the helper hits the size exactly; a shorter message would leave the limit itself
  // untested.
  EXPECT_EQ(Encode(StreamOfBytes(kMaxMessageBytes)).size(), kMaxMessageBytes);
  EXPECT_THROW(Encode(Entries(kMaxEntriesPerStream + 1, 0)), std::length_error);
  EXPECT_THROW(Encode(Entries(1, kMaxItemsPerEntry + 1)), std::length_error);
  EXPECT_THROW(Encode(StreamOfBytes(kMaxMessageBytes + 1)), std::length_error);
}

TEST(WireLimits, NicknameAndNameRulesAtTheLimitAndOnePast) {
  const std::string fourBytes = "\xF0\x9F\x97\xA1";  // one character of four bytes
  std::string widest;
  for (std::size_t i = 0; i < kMaxNicknameCodePoints; ++i) widest += fourBytes;
  // The byte limit is four times the character limit, so the widest nickname reaches both at once.
  ASSERT_EQ(widest.size(), kMaxNicknameBytes);
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  };
  // For the same reason a text past the byte limit is past the character limit too, as the last
  // row is. The second row breaks the character limit alone.
  const std::vector<Case> nicknames = {
      {"characters at the limit", std::string(kMaxNicknameCodePoints, 'a'), true},
      {"characters one past", std::string(kMaxNicknameCodePoints + 1, 'a'), false},
      {"bytes at the limit", widest, true},
      {"bytes one past", widest + "a", false},
  };
  for (const Case& c : nicknames) EXPECT_EQ(!NicknameProblem(c.text), c.ok) << c.what;
  // NameProblem is given its limit by the caller and returns a problem or nothing, so a false
  // result means that the name is accepted.
  for (std::size_t limit : {kMaxRoomNameBytes, kMaxTemplateNameBytes, kMaxSceneNameBytes}) {
    EXPECT_FALSE(NameProblem(std::string(limit, 'n'), limit)) << limit << " bytes";
    EXPECT_TRUE(NameProblem(std::string(limit + 1, 'n'), limit)) << limit + 1 << " bytes";
    EXPECT_TRUE(NameProblem("", limit)) << "a name has at least one byte";
  }
}

}  // namespace
