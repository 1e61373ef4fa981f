#include <atomic>
#include <thread>
#include <utility>

#include "net/display_name_rule.h"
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
      {"ab\xC2\x9F"
       "cd",
       400, "control"},  // the last of C1
      {"ab\xC2\xA0"
       "cd",
       200, ""},  // the first character past it (a no-break space)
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
      // What Unicode calls default-ignorable: drawn as nothing, or changing
      // only how a neighbour is drawn.
      {"Ab\xF3\xA0\x81\x81"
       "123",
       400, "invisible"},                           // tag letter A, U+E0041
      {"Kenji\xEF\xB8\x8F", 400, "invisible"},      // variation selector 16, U+FE0F
      {"Ken\xEF\xB8\x80ji", 400, "invisible"},      // variation selector 1, U+FE00
      {"Ken\xE1\xA0\x8Bji", 400, "invisible"},      // Mongolian free variation selector, U+180B
      {"Ken\xF0\x9D\x85\xB3ji", 400, "invisible"},  // musical symbol begin beam, U+1D173
      {"Ken\xE1\x9E\xB4ji", 400, "invisible"},      // Khmer vowel inherent, U+17B4
      {"Ken\xE2\x81\xAAji", 400, "invisible"},      // inhibit symmetric swapping, U+206A
      {" Kenji", 400, "begin or end"},
      {"Kenji ", 400, "begin or end"},
      {"Kenji\xE3\x80\x80", 400, "begin or end"},  // ideographic space
      {"\xE2\xA0\x80Kenji", 400, "begin or end"},  // blank Braille pattern
      {"Ken ji", 200, ""},
      {"\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85", 200, ""},  // right-to-left letters need no override
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The game checks the same rule before it sends, where it can without
    // Unicode's tables: it never keeps back a name that the backend takes,
    // and it catches every length, control-character and blank-end fault.
    const auto gameFault = net::DisplayNameFaultOf(c.name);
    if (c.status == 200) {
      EXPECT_FALSE(gameFault.has_value()) << "the game would keep back a name the backend takes";
    } else if (c.rule.find("at ") == 0 || c.rule == "control" || c.rule == "begin or end") {
      EXPECT_TRUE(gameFault.has_value()) << "the game would send a name it can tell is refused";
    }
    Player player = Login("name-" + std::to_string(n++));
    Reply reply = api().Post("/v1/display-name", {{"displayName", c.name}}, player.token);
    EXPECT_EQ(reply.status, c.status) << reply.text;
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

// A name that looks like a taken one is taken: the same refusal as the name
// itself, on either store. Each case gives the name to one player, then
// another player asks for the look-alike.
TEST_P(DisplayNameTest, ALookAlikeOfATakenNameIsTaken) {
  struct Case {
    std::string label;
    std::string held;
    std::string wanted;
    int status;
  };
  const std::vector<Case> cases = {
      {"the same name", "Ab123", "Ab123", 409},
      {"a tag character inside", "Ab123",
       "Ab\xF3\xA0\x81\x81"
       "123",
       400},
      {"a space after", "Ab123", "Ab123 ", 400},
      {"a decomposed accent", "Jos\xC3\xA9", "Jose\xCC\x81", 409},
      {"a precomposed accent", "Jose\xCC\x81", "Jos\xC3\xA9", 409},
      {"Cyrillic a for Latin a", "Sara", "S\xD0\xB0r\xD0\xB0", 409},
      {"Cyrillic e, another case", "Kenji", "K\xD0\x95NJI", 409},
      {"fullwidth forms", "Ab123", "\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", 409},
      {"mathematical bold", "Abc",
       "\xF0\x9D\x90\x80"
       "bc",
       409},
      {"Greek capitals", "KENI", "\xCE\x9A\xCE\x95\xCE\x9D\xCE\x99", 409},
      {"Greek tau and omicron", "Tokyo", "\xCE\xA4\xCE\xBFky\xCE\xBF", 409},
      {"Cherokee A", "Anna",
       "\xE1\x8E\xAA"
       "nna",
       409},
      {"Armenian o", "Bob",
       "B\xD6\x85"
       "b",
       409},
      {"digit zero for O", "BOB", "B0B", 409},
      {"small L for capital I", "KIM", "KlM", 409},
      {"r and n for m", "Kim", "Kirn", 409},
      {"Cyrillic in another case", "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F", "\xD0\xB2\xD0\x90\xD0\xA1\xD0\xAF", 409},
      // Names that only look alike to a careless reader stay apart.
      {"another accent", "Jos\xC3\xA9", "Jos\xC3\xA8", 200},
      {"no accent", "Jos\xC3\xA9", "Jose", 200},
      {"another letter", "Kim", "Tim", 200},
      {"another script", "Sara", "\xD0\xA1\xD0\xB0\xD1\x88\xD0\xB0", 200},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Player holder = Login("holder-" + std::to_string(n));
    Player other = Login("other-" + std::to_string(n++));
    SetName(holder, c.held);
    Reply reply = api().Post("/v1/display-name", {{"displayName", c.wanted}}, other.token);
    EXPECT_EQ(reply.status, c.status) << reply.text;
    if (c.status == 409) {
      EXPECT_EQ(reply.ErrorName(), "NameNotAvailable");
      EXPECT_EQ(reply.body["error"].value("code", 0), 1031);
    }
    if (c.status == 400) {
      EXPECT_EQ(reply.ErrorName(), "InvalidDisplayName");
    }
    EXPECT_EQ(Login(other.customId).login["profile"].contains("displayName"), c.status == 200);
    // Once the holder leaves the name, it is free again, look-alikes with it.
    SetName(holder, "Left by holder " + std::to_string(n));
    if (c.status == 409) SetName(other, c.wanted);
    SetName(other, "Left by other " + std::to_string(n));
  }
}

// Two players asking at once for two look-alikes: one of them gets a name,
// whichever committers and transactions the two requests went through.
TEST_P(DisplayNameTest, LookAlikesAskedForAtOnceGoToOnePlayer) {
  constexpr int kPairs = 16;
  std::vector<Player> latin;
  std::vector<Player> cyrillic;
  for (int i = 0; i < kPairs; ++i) {
    latin.push_back(Login("latin-" + std::to_string(i)));
    cyrillic.push_back(Login("cyrillic-" + std::to_string(i)));
  }
  const ApiClient client = api();
  std::vector<std::atomic<int>> granted(kPairs);
  std::atomic<bool> go{false};
  std::vector<std::thread> askers;
  for (int i = 0; i < kPairs; ++i) {
    // "Pair N", and the same with a Cyrillic capital Er and small a.
    for (const auto& [player, name] : {std::pair{&latin[i], "Pair " + std::to_string(i)},
                                       std::pair{&cyrillic[i], "\xD0\xA0\xD0\xB0ir " + std::to_string(i)}}) {
      askers.emplace_back([&, i, player = player, name = name] {
        while (!go) std::this_thread::yield();
        Reply reply = client.Post("/v1/display-name", {{"displayName", name}}, player->token);
        EXPECT_TRUE(reply.status == 200 || reply.status == 409) << reply.text;
        if (reply.status == 200) ++granted[i];
      });
    }
  }
  go = true;
  for (auto& asker : askers) asker.join();
  for (int i = 0; i < kPairs; ++i) EXPECT_EQ(granted[i], 1) << "pair " << i;
}

// The name is kept, and shown, in its composed form, whatever form was sent.
TEST_P(DisplayNameTest, NamesAreKeptComposed) {
  Player a = Login("a");
  Report(a, "SHIKATSUwins", 1);
  Reply reply = api().Post("/v1/display-name", {{"displayName", "Jose\xCC\x81"}}, a.token);
  ASSERT_EQ(reply.status, 200) << reply.text;
  EXPECT_EQ(reply.body["displayName"], "Jos\xC3\xA9");
  EXPECT_EQ(Login("a").login["profile"]["displayName"], "Jos\xC3\xA9");
  EXPECT_EQ(Top(a, "SHIKATSUwins", 0, 1)[0]["displayName"], "Jos\xC3\xA9");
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
