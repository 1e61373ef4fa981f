/*
 * Checks how a leaderboard reply becomes row objects, first by calling FillRows on hand-built
 * objects, then by answering the requests of real screens. Replaced rows stay among the parent's
 * children until a frame has run, so both fixtures read rows through a helper that skips those
 * marked for destruction. Texts are then compared by label order: rank, name, value and, where
 * there is a fourth label, a second value. The player's own row is recognised by its label colour.
 */
#include "leaderboard/leaderboard_rows.h"

#include <gtest/gtest.h>

#include "leaderboard/leaderboard_controller.h"
#include "leaderboard/row_stack.h"
#include "leaderboard_fixture.h"
#include "platform/ui/text_label.h"
#include "scenes/scene_kit.h"

namespace leaderboard_test {
namespace {

using leaderboard::kOwnRowColor;

// Goes through RowLabels, so a label hidden inside the row is left out and the remaining ones keep
// their order.
std::vector<std::string> Texts(platform::GameObject& row) {
  std::vector<std::string> out;
  for (auto* label : leaderboard::RowLabels(row)) out.push_back(label->text);
  return out;
}

// Rows filled on objects built by hand: a parent holding leftovers and a
// hidden template with rank, name, value and one label hidden inside it.
class RowFilling : public LeaderboardTest {
 protected:
  // The hidden badge sits between name and value on purpose: if it were counted, the value would
  // be written into it and the visible third label would keep its "?". The leftover stands for a
  // row from an earlier fill.
  void SetUp() override {
    parent = &scenes::Place(E(), "rowsParent", nullptr);
    scenes::Place(E(), "leftover", parent);
    rowTemplate = &scenes::Hidden(scenes::Place(E(), "rowTemplate", nullptr));
    for (const char* name : {"rank", "name"}) scenes::Label(E(), name, rowTemplate, "?", 0, 0);
    scenes::Hidden(scenes::Place(E(), "badge", rowTemplate)).AddComponent<platform::TextLabel>("hidden");
    scenes::Label(E(), "value", rowTemplate, "?", 0, 0);
  }
  // Without the PendingDestroy check, a count taken straight after a fill would include the old
  // rows, which are removed only when a frame runs.
  std::vector<platform::GameObject*> Rows() {
    std::vector<platform::GameObject*> out;
    for (const auto& c : parent->children()) {
      if (!c->PendingDestroy()) out.push_back(c.get());
    }
    return out;
  }
  platform::GameObject* parent = nullptr;
  platform::GameObject* rowTemplate = nullptr;
};

TEST_F(RowFilling, OneShownCopyPerEntryInOrderWithRankFromOneNameAndValue) {
  platform::LeaderboardResult result;
  // Positions count from zero and the last one jumps to 7. Its rank must be 7 + 1 = 8, where
  // counting rows would give 3. The entry without a name must give an empty label.
  result.entries = {Entry(0, "a", "Aki", 12), Entry(1, "b", std::nullopt, 9), Entry(7, "c", "Chiyo", -3)};
  leaderboard::FillRows(E(), *parent, *rowTemplate, result, nullptr);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u) << "the leftover goes with the old rows";
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(Texts(*rows[0]), (std::vector<std::string>{"1", "Aki", "12"}));
  EXPECT_EQ(Texts(*rows[1]), (std::vector<std::string>{"2", "", "9"}));
  EXPECT_EQ(Texts(*rows[2]), (std::vector<std::string>{"8", "Chiyo", "-3"}));
  for (auto* row : rows) EXPECT_TRUE(row->activeSelf());
  EXPECT_FALSE(rowTemplate->activeSelf()) << "the template itself stays hidden";
  Frames(1);
  EXPECT_EQ(parent->children().size(), 3u);
}

TEST_F(RowFilling, AFourthLabelShowsTheSecondValueOrADashWithoutOne) {
  // Added after SetUp, so it comes last in the template and is the fourth label.
  scenes::Label(E(), "rating", rowTemplate, "?", 0, 0);
  platform::LeaderboardResult result;
  result.entries = {Entry(0, "a", "Aki", 12), Entry(1, "me", "Bo", 9)};
  // Only the first entry gets a second value; the other must show a dash and not 0 or the
  // template's "?".
  result.entries[0].alsoValue = 1532;
  const std::string me = "me";
  leaderboard::FillRows(E(), *parent, *rowTemplate, result, &me);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Texts(*rows[0]), (std::vector<std::string>{"1", "Aki", "12", "1532"}));
  EXPECT_EQ(Texts(*rows[1]), (std::vector<std::string>{"2", "Bo", "9", "-"}));
  for (auto* label : leaderboard::RowLabels(*rows[1])) EXPECT_TRUE(label->color == kOwnRowColor) << label->text;
}

TEST_F(RowFilling, AnEmptyListRemovesEveryRowAndAddsNone) {
  platform::LeaderboardResult two;
  two.entries = {Entry(0, "a", "Aki", 1), Entry(1, "b", "Bo", 0)};
  leaderboard::FillRows(E(), *parent, *rowTemplate, two, nullptr);
  // This frame clears the leftover, so the second fill has just the two rows to remove.
  Frames(1);
  leaderboard::FillRows(E(), *parent, *rowTemplate, platform::LeaderboardResult{}, nullptr);
  EXPECT_TRUE(Rows().empty());
  Frames(1);
  EXPECT_TRUE(parent->children().empty());
}

TEST_F(RowFilling, OnlyTheOwnRowTakesTheColourAndOnlyWhenAnAccountIsGiven) {
  platform::LeaderboardResult result;
  // The third account, "me2", begins with the player's own id, so comparing only the start of the
  // id would colour row 2 as well.
  result.entries = {Entry(0, "other", "Aki", 5), Entry(1, "me", "Kenji", 4), Entry(2, "me2", "Mei", 3)};
  const std::string me = "me";
  leaderboard::FillRows(E(), *parent, *rowTemplate, result, &me);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (auto* label : leaderboard::RowLabels(*rows[r])) {
      EXPECT_EQ(label->color == kOwnRowColor, r == 1) << "row " << r << " label " << label->text;
    }
  }
  // No frame runs between the two fills, so the coloured rows are still children here and Rows
  // must pass over them. The new copies must start from the template's colour.
  leaderboard::FillRows(E(), *parent, *rowTemplate, result, nullptr);
  for (auto* row : Rows()) {
    for (auto* label : leaderboard::RowLabels(*row)) EXPECT_FALSE(label->color == kOwnRowColor);
  }
}

TEST_F(RowFilling, ATemplateWithFewerThanThreeLabelsIsReportedNotACrash) {
  auto& thin = scenes::Hidden(scenes::Place(E(), "thinTemplate", nullptr));
  scenes::Label(E(), "rank", &thin, "?", 0, 0);
  platform::LeaderboardResult result;
  result.entries = {Entry(0, "a", "Aki", 1)};
  leaderboard::FillRows(E(), *parent, thin, result, nullptr);
  // The template has one label where three are needed. The fill must report exactly one error, and
  // the template's name in it tells which scene object to mend.
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("thinTemplate"), std::string::npos);
}

TEST(EntryLogLine, PositionAsReceivedAccountAndValue) {
  platform::LeaderboardEntry e;
  e.position = 0;
  e.accountId = "7F3A";
  e.statValue = 42;
  // The log keeps the position as received, so the first place is 0 here, although its row shows
  // rank 1.
  EXPECT_EQ(leaderboard::EntryLogLine(e), "0 7F3A 42");
}

// Rows as the screens fill them from the backend's replies.
class ScreenRows : public LeaderboardTest {
 protected:
  leaderboard::LeaderboardController& Screen() { return *E().FindFirst<leaderboard::LeaderboardController>(); }
  std::vector<platform::GameObject*> Rows() {
    std::vector<platform::GameObject*> out;
    for (const auto& c : Object("rowsParent").children()) {
      if (!c->PendingDestroy()) out.push_back(c.get());
    }
    return out;
  }
  // Two entries share the value 8 but have positions 5 and 6, so ranks must follow the reply and
  // not be worked out from the values.
  static platform::LeaderboardResult ThreeAroundMe() {
    platform::LeaderboardResult r;
    r.entries = {Entry(4, "acc-a", "Aki", 9), Entry(5, "acc-me", "Kenji", 8), Entry(6, "acc-b", "Bo", 8)};
    return r;
  }
  // Looks at the first label only; that the whole row is coloured is checked in the RowFilling
  // tests.
  bool Marked(platform::GameObject& row) { return leaderboard::RowLabels(row)[0]->color == kOwnRowColor; }
};

TEST_F(ScreenRows, AroundPlayerListMarksTheOwnRowAndLogsEachEntry) {
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-me", "Kenji"));
  // Taken after the login reply, so that only lines written for the list are compared.
  const std::size_t logged = device.LogLines().size();
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboardAroundPlayer), ThreeAroundMe());
  Frames(1);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Texts(*rows[1]), (std::vector<std::string>{"6", "Kenji", "8"}));
  EXPECT_FALSE(Marked(*rows[0]));
  EXPECT_TRUE(Marked(*rows[1]));
  EXPECT_FALSE(Marked(*rows[2]));
  EXPECT_EQ(LogSince(logged), (std::vector<std::string>{"4 acc-a 9", "5 acc-me 8", "6 acc-b 8"}));
  // The stack lays the rows out one under another.
  EXPECT_LT(rows[0]->localPosition.y, rows[1]->localPosition.y);
  // A larger y is lower on the screen here.
  EXPECT_LT(rows[1]->localPosition.y, rows[2]->localPosition.y);
}

TEST_F(ScreenRows, ATopListFromTheControlsReplacesTheRowsAndMarksNone) {
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-me", "Kenji"));
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboardAroundPlayer), ThreeAroundMe());
  Frames(1);
  // Calls the method by name, since the test has no control to press.
  ASSERT_TRUE(E().Call(Screen(), "GetLeaderboard"));
  const auto& top = backend.calls()[Last(Kind::kGetLeaderboard)].leaderboard;
  EXPECT_EQ(top.statisticName, "SHIKATSUwins");
  EXPECT_EQ(top.startPosition, 0);
  EXPECT_EQ(top.maxResultsCount, 10);
  platform::LeaderboardResult two;
  two.entries = {Entry(0, "acc-me", "Kenji", 30), Entry(1, "acc-a", "Aki", 20)};
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboard), two);
  Frames(1);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Texts(*rows[0]), (std::vector<std::string>{"1", "Kenji", "30"}));
  // The login is known and the player's own account is in the list, yet a top list leaves it
  // unmarked.
  EXPECT_FALSE(Marked(*rows[0]));
}

TEST_F(ScreenRows, AfterAFailedLoginAnAroundListMarksNothing) {
  Open("ShikatsuLeaderboard");
  FailLogin();
  // The list is requested even though the login failed. It contains acc-me, but without a login no
  // account is known to compare it with.
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboardAroundPlayer), ThreeAroundMe());
  Frames(1);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (auto* row : rows) EXPECT_FALSE(Marked(*row));
}

TEST_F(ScreenRows, AReplyAfterLeavingStillFillsRowsUntilTheSceneIsReplaced) {
  Open("OnlineWinStreakLeaderboard");
  AnswerLogin(Account("acc-me", "Kenji"));
  // The press hides the board at once, but the next scene loads only after the swipe, so a reply
  // one frame later still reaches the old scene.
  ASSERT_TRUE(Press("nextButton"));
  EXPECT_FALSE(Shown("leaderboardWindow"));
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboardAroundPlayer), ThreeAroundMe());
  Frames(1);
  EXPECT_EQ(Rows().size(), 3u);
  // RowLabels leaves out labels hidden within the row, but a hidden board above the row must not
  // count, or this would be empty.
  EXPECT_EQ(leaderboard::RowLabels(*Rows()[0]).size(), 4u) << "labels of a hidden board are filled too";
  EXPECT_EQ(Texts(*Rows()[2]), (std::vector<std::string>{"7", "Bo", "8", "-"}));
}

}  // namespace
}  // namespace leaderboard_test
