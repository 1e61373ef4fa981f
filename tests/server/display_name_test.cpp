/*
 * Checks which display names the backend accepts, that a name belongs to one player at a time
 * whatever its case, and that leaderboards show the name a player has now. Names are set over HTTP
 * and then read back through a fresh login or a leaderboard request, so the checks cover what was
 * stored as well as what was replied.
 */
#include "server/backend_fixture.h"

namespace server_test {
namespace {

using DisplayNameTest = BackendTest;

// A piece may be several bytes long, so times counts characters rather than bytes: 26 times a
// three-byte character is 78 bytes.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_P(DisplayNameTest, LengthAndCharacterRules) {
  struct Case {
    std::string name;
    int status;
    std::string rule;  // part of the message when refused
  };
  // Length is counted in characters, and the all-blank names have three of them, so they pass the
  // minimum and fail only for showing nothing. Literals such as "ab\x7F" "cd" are split because a
  // hex escape takes in every hex digit that follows, and c and d are hex digits.
  const std::vector<Case> cases = {
      {"abc", 200, ""},
      {"ab", 400, "at least 3"},
      {"", 400, "at least 3"},
      {Repeat("x", 25), 200, ""},
      {Repeat("x", 26), 400, "at most 25"},
      {Repeat("\xC3\xA9", 25), 200, ""},  // 25 characters, 50 bytes
      {Repeat("\xE6\x97\xA5", 26), 400, "at most 25"},
      {"\xC3\xA9\xC3\xA8\xC3\xA0", 200, ""},  // three characters of two bytes
      {"ab\tcd", 400, "control"},
      {"abc\n", 400, "control"},
      {"ab\x7F"
       "cd",
       400, "control"},
      {"ab\xC2\x85"
       "cd",
       400, "control"},
      // Names that show as nothing, or as another player's name.
      {"   ", 400, "visible"},
      {"\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", 400, "visible"},  // ideographic spaces
      {"\xC2\xA0 \xE2\x80\x83", 400, "visible"},                 // no-break space, space, em space
      {"\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4", 400, "visible"},  // Hangul fillers
      {"Ken\xE2\x80\x8Bji", 400, "invisible"},                   // zero-width space
      {"Ken\xE2\x80\x8Dji", 400, "invisible"},                   // zero-width joiner
      {"\xE2\x80\xAEijneK", 400, "invisible"},                   // right-to-left override
      {"\xE2\x81\xA6Kenji", 400, "invisible"},                   // left-to-right isolate
      {"\xEF\xBB\xBFKenji", 400, "invisible"},                   // byte-order mark
      {"Ken ji", 200, ""},
      {"\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85", 200, ""},  // right-to-left letters need no override
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new account for each row: a name accepted earlier would otherwise still be on the profile
    // and break the check that a refused name leaves none.
    Player player = Login("name-" + std::to_string(n++));
    Reply reply = api().Post("/v1/display-name", {{"displayName", c.name}}, player.token);
    EXPECT_EQ(reply.status, c.status) << reply.text;
    // The second login reads the profile back from the server instead of relying on the reply.
    Player again = Login(player.customId);
    if (c.status == 200) {
      EXPECT_EQ(reply.body["displayName"], c.name);
      EXPECT_EQ(again.login["profile"]["displayName"], c.name);
    } else {
      EXPECT_EQ(reply.ErrorName(), "InvalidDisplayName");
      EXPECT_NE(reply.ErrorMessage().find(c.rule), std::string::npos) << reply.ErrorMessage();
      EXPECT_FALSE(again.login["profile"].contains("displayName"));
    }
  }
}

// The steps build on each other: a goes from "Kenji" to "KENJI" to "Éloïse", and b can take
// "kenji" at the end only because that last rename released it.
TEST_P(DisplayNameTest, NamesAreUniqueIgnoringCase) {
  Player a = Login("a");
  Player b = Login("b");
  SetName(a, "Kenji");
  for (const std::string taken : {"Kenji", "KENJI", "kEnJi"}) {
    Reply reply = api().Post("/v1/display-name", {{"displayName", taken}}, b.token);
    EXPECT_EQ(reply.status, 409) << taken;
    EXPECT_EQ(reply.ErrorName(), "NameNotAvailable");
  }
  EXPECT_FALSE(Login("b").login["profile"].contains("displayName"));
  // The holder may change the case of their own name.
  SetName(a, "KENJI");
  // Letters beyond ASCII fold too.
  SetName(a, "\xC3\x89lo\xC3\xAFse");  // Éloïse
  // É and é differ in their second byte, 89 against A9, so folding only A to Z would let this name
  // through.
  Reply folded = api().Post("/v1/display-name", {{"displayName", "\xC3\xA9LO\xC3\x8FSE"}}, b.token);
  EXPECT_EQ(folded.status, 409);
  // The old name is free again.
  SetName(b, "kenji");
}

TEST_P(DisplayNameTest, EntriesShowTheCurrentName) {
  Player a = Login("a");
  Player b = Login("b");
  SetName(a, "First");
  Report(a, "SHIKATSUwins", 3);
  // The lower score keeps b in second place, so the indexes below stay valid across the renames.
  Report(b, "SHIKATSUwins", 2);
  json before = Top(a, "SHIKATSUwins", 0, 10);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0]["displayName"], "First");
  // A player without a name has no such key at all, rather than an empty one.
  EXPECT_FALSE(before[1].contains("displayName"));
  SetName(a, "Second");
  SetName(b, "Named");
  json after = Top(a, "SHIKATSUwins", 0, 10);
  EXPECT_EQ(after[0]["displayName"], "Second");
  EXPECT_EQ(after[1]["displayName"], "Named");
  EXPECT_EQ(Around(b, "SHIKATSUwins", 1)[0]["displayName"], "Named");
}

INSTANTIATE_TEST_SUITE_P(Stores, DisplayNameTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
