// What the boards and name prompts tell the player: why a board is empty, and
// why a name was refused, driven through the real scenes.
#include "leaderboard/flow_notices.h"

#include "leaderboard/leaderboard_name_input.h"

#include <gtest/gtest.h>

#include "leaderboard_fixture.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace leaderboard_test {
namespace {

// Submit and Refuse play the two halves of one exchange: the player sends a name, then the backend
// turns it down. The labels are read afterwards through Text.
class FlowNotices : public LeaderboardTest {
 protected:
  // The name must belong to an object that carries a TextLabel: Object throws for an unknown name,
  // and the component is used without a check.
  std::string Text(const std::string& object) { return Object(object).GetComponent<platform::TextLabel>()->text; }
  // The press counts as done even when the game turns the name down itself, so passing here does
  // not mean that a request went out. A failed ASSERT leaves only this helper; the calling test
  // runs on.
  void Submit(const std::string& name) {
    Object("nameInput").GetComponent<platform::TextInput>()->text = name;
    ASSERT_TRUE(Press("submitButton"));
  }
  // Needs an earlier display-name request, or Last throws. It fails the newest one and runs two
  // frames before labels are read.
  void Refuse(platform::BackendError error) {
    backend.Fail(Last(Kind::kUpdateDisplayName), std::move(error));
    Frames(2);
  }
};

TEST(NameRefusalWords, TellEachRuleInTheGamesWords) {
  using platform::BackendError;
  // The backend's own messages, as it words the rule a name broke.
  const struct {
    // The four parts are an empty string, a status number, the error's name and its message.
    // Several rows share 400 and InvalidDisplayName but expect different words, so for those the
    // message decides; a message that matches no known rule gets the general "not allowed" answer.
    BackendError error;
    const char* words;
  } cases[] = {
      {{"", 409, "NameNotAvailable", "another player already has this display name (ignoring case)"},
       "Another player already has that name."},
      {{"", 400, "InvalidDisplayName", "a display name needs at least 3 characters"},
       "That name is too short: use 3 to 25 characters."},
      {{"", 400, "InvalidDisplayName", "a display name may have at most 25 characters"},
       "That name is too long: use 3 to 25 characters."},
      {{"", 400, "InvalidDisplayName", "a display name needs a visible character, not only spaces"},
       "A name needs letters, not only spaces."},
      {{"", 400, "InvalidDisplayName",
        "a display name may not contain invisible or direction-changing characters (zero-width characters, "
        "direction marks and overrides, the byte-order mark)"},
       "That name holds hidden characters: use letters, numbers and spaces."},
      {{"", 400, "InvalidDisplayName", "a display name may not contain control characters"},
       "That name holds hidden characters: use letters, numbers and spaces."},
      {{"", 400, "InvalidDisplayName", "some rule added later"}, "That name is not allowed."},
      {{"", 0, "ConnectionError", "could not connect"}, "The game cannot reach its server."},
      {{"", 401, "NotAuthenticated", "expired"}, "The server could not save that name. Try again later."},
  };
  // The message is printed on failure because it tells rows with the same error name apart.
  for (const auto& c : cases) EXPECT_EQ(leaderboard::NameRefusalWords(c.error), c.words) << c.error.errorMessage;
}

TEST_F(FlowNotices, ARefusedNameIsExplainedInThePromptThatStaysOpen) {
  // Load is used instead of Open because Open would run the first frame at once. The chaos flag
  // must be set before that frame: without it the prompt sends no login, and AnswerLogin would
  // find nothing to answer.
  Load("MatchResults");
  GM().chaos = true;
  Frames(1);
  // An account with a profile but no display name is what makes the prompt appear.
  AnswerLogin(Account("acc", std::nullopt));
  EXPECT_EQ(Text("nameRefusal"), "");
  Submit("Kenji");
  // The message here is only "taken", unlike the full sentence in the table above, yet the same
  // words are expected: for this error they do not hang on the message.
  Refuse({"", 409, "NameNotAvailable", "taken"});
  EXPECT_TRUE(Shown("nameWindow")) << "the design keeps the prompt open for another try";
  EXPECT_EQ(Text("nameRefusal"), "Another player already has that name.");
  Submit("Ken\u200Bji");
  // The message stops before the bracketed list that the backend adds, so the match must work on
  // the leading part of the sentence.
  Refuse({"", 400, "InvalidDisplayName", "a display name may not contain invisible or direction-changing characters"});
  EXPECT_EQ(Text("nameRefusal"), "That name holds hidden characters: use letters, numbers and spaces.");
  Submit("Kenjiro");
  backend.SucceedDisplayName(Last(Kind::kUpdateDisplayName));
  Frames(2);
  EXPECT_FALSE(Shown("nameWindow"));
  EXPECT_FALSE(E().FindFirst<leaderboard::LeaderboardNameInput>()->progress().nameRefused) << "forgotten once accepted";
}

// The game's own check: these never leave the prompt, which says why.
TEST_F(FlowNotices, ANameTheGameRefusesIsNotSentAndThePromptSaysWhy) {
  // Each row breaks one rule. Three spaces are long enough but have nothing visible, and 26
  // letters are one over the limit. C2 85 is the UTF-8 form of the control character U+0085, FF
  // can never occur in UTF-8, and E3 80 80 is the wide space U+3000, which counts as a space at
  // the end of a name.
  const struct {
    std::string typed;
    const char* words;
  } cases[] = {
      {"", "Type a name first: use 3 to 25 characters."},
      {"   ", "A name needs letters, not only spaces."},
      {"Ke", "That name is too short: use 3 to 25 characters."},
      {std::string(26, 'K'), "That name is too long: use 3 to 25 characters."},
      {"Ken\tji", "That name holds hidden characters: use letters, numbers and spaces."},
      {"Ken\xC2\x85ji", "That name holds hidden characters: use letters, numbers and spaces."},
      {"Kenji\xFF", "That name holds hidden characters: use letters, numbers and spaces."},
      {" Kenji", "A name may not begin or end with a space."},
      {"Kenji\xE3\x80\x80", "A name may not begin or end with a space."},
  };
  Load("MatchResults");
  GM().chaos = true;
  Frames(1);
  AnswerLogin(Account("acc", std::nullopt));
  for (const auto& c : cases) {
    Submit(c.typed);
    Frames(1);
    // LastCall looks at the whole test so far, so one name sent by an earlier row would fail all
    // later rows too. The accepted name therefore has to come after the loop.
    EXPECT_FALSE(backend.LastCall(Kind::kUpdateDisplayName).has_value()) << c.typed;
    EXPECT_TRUE(Shown("nameWindow"));
    EXPECT_EQ(Text("nameRefusal"), c.words) << c.typed;
  }
  // Twenty-five characters, some of them two bytes long, pass.
  Submit("\xC3\xA9" + std::string(24, 'e'));
  Frames(1);
  // The name is 26 bytes long, as many as the refused row of 26 letters, so the limit must count
  // characters and not bytes.
  EXPECT_TRUE(backend.LastCall(Kind::kUpdateDisplayName).has_value());
  // Sending a good name also wipes the refusal left by the last row of the table.
  EXPECT_EQ(Text("nameRefusal"), "");
}

// Every name field takes as many characters as the rule allows and shows the
// rule beside it, in the rule's own words.
TEST_F(FlowNotices, EveryNameFieldShowsTheOneRule) {
  for (const char* scene : {"MatchResults", "ShikatsuLeaderboard", "MoreShikatsuLeaderboard", "ModeSelect",
                            "ConnectMenu", "QuestLeaderboard"}) {
    // No frame is run: the limit and the rule text must be in place as soon as the scene is built.
    Load(scene);
    auto* field = Object("nameInput").GetComponent<platform::TextInput>();
    ASSERT_NE(field, nullptr) << scene;
    // The expected limit and words come from the net code, so a scene that holds its own copy of
    // either fails here once the rule changes.
    EXPECT_EQ(field->maxLength, static_cast<int>(net::kMaxDisplayNameCharacters)) << scene;
    EXPECT_EQ(Text("nameRule"), net::DisplayNameRuleWords()) << scene;
    EXPECT_EQ(Object("nameRule").parent(), Object("nameInput").parent()) << scene << ": beside the field";
  }
}

TEST_F(FlowNotices, ABoardThatClosesThePromptOnARefusalSaysWhyOnTheBoard) {
  Open("MoreShikatsuLeaderboard");
  AnswerLogin(Account("acc", std::nullopt));
  // U+200B is a zero-width space. The game's own check lets it through: Refuse needs a request to
  // fail, and this is the first name sent in the test.
  Submit("Ken\u200Bji");
  Refuse({"", 400, "InvalidDisplayName", "a display name may not contain invisible or direction-changing characters"});
  EXPECT_FALSE(Shown("nameWindow")) << "the design opens the board after any error";
  EXPECT_TRUE(Shown("leaderboardWindow"));
  // With the prompt gone, the board puts "Your name was not saved." in front of the same words the
  // prompt would show.
  EXPECT_EQ(Text("boardNameRefusal"),
            "Your name was not saved. That name holds hidden characters: use letters, numbers and spaces.");
}

TEST_F(FlowNotices, AnEmptyBoardSaysWhetherItIsLoadingUnreachableOrWithoutScores) {
  Open("MoreLifetimeLeaderboard");
  AnswerLogin(Account("acc", std::string("Aki")));
  // The login is answered but the list is not, so the board is still waiting.
  EXPECT_EQ(Text("boardStatus"), "LOADING...");
  // A successful reply without entries differs from a failure: the board invites a first score.
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboard), {});
  Frames(2);
  EXPECT_EQ(Text("boardStatus"), "No scores yet. Be the first!");
}

TEST_F(FlowNotices, ABoardWithRowsShowsNoWordAndAFailedOneSaysSo) {
  Open("OnlineWinStreakLeaderboard");
  AnswerLogin(Account("acc", std::string("Aki")));
  platform::LeaderboardResult rows;
  rows.entries = {Entry(0, "acc", std::string("Aki"), 3)};
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboardAroundPlayer), rows);
  Frames(2);
  EXPECT_EQ(Text("boardStatus"), "");

  // The fake backend lives for the whole test, so its earlier calls are still recorded; Last picks
  // the newest. On this board the list request is failed as well as the login before the words are
  // checked.
  Open("OnlineLifetimeWinsLeaderboard");
  FailLogin();
  Frames(1);
  backend.Fail(Last(Kind::kGetLeaderboardAroundPlayer), Unreachable());
  Frames(2);
  EXPECT_EQ(Text("boardStatus"), "The leaderboard cannot be reached right now.");

  // The quest board fetches only from a login reply: a failed login is final.
  Open("QuestLeaderboard");
  FailLogin();
  EXPECT_EQ(Text("boardStatus"), "The leaderboard cannot be reached right now.");
}

}  // namespace
}  // namespace leaderboard_test
