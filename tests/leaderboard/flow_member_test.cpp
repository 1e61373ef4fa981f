// Each member's reactions, statistic, value and list, through its own scene.
#include "leaderboard/flow_member.h"

#include <gtest/gtest.h>

#include <sstream>

#include "leaderboard/leaderboard_rows.h"
#include "leaderboard_fixture.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace leaderboard_test {
namespace {

// Runs the same checks over eight board scenes, each described by one row of a table: what it
// reports, which list it fetches and which objects it shows at each stage. The fixture takes the
// row from GetParam(), finds the controller by its type name and reads its fields as text, so one
// test body serves unrelated controller classes. Each test opens the scene, answers or fails the
// login, and compares the recorded requests and visible objects with the row. A second suite
// repeats the name window tests for the boards that have such a window.
enum class List { kTop, kAround };

// One board's expected behaviour. A null value changes more than the report: such a board fetches
// from the login reply, keeps loginSuccess false after a successful login, and sends no fetch when
// the login fails.
struct ScreenCase {
  const char* scene;
  const char* type;
  const char* statistic;
  // A pointer to member, so a test can set the very field the board should report and then look
  // for the same number in the request.
  int core::GameManager::*value;  // null: the screen reports nothing itself
  List list;
  bool namePrompt;       // a login without a name opens the name window
  // Objects a spec leaves out are not checked. The quest board's login specs, for example, say
  // nothing of submitButton, while its opened spec wants it hidden.
  const char* withName;  // "+shown -hidden" after a login with a display name
  const char* withoutName;
  const char* opened;  // after an accepted name or an error
  bool logsFetch;      // "Successfull leaderboard get"
  // The second statistic each row shows beside its value; null: none.
  const char* also = nullptr;
};

// The order matters: the NameWindowScreens suite at the end picks its rows by index (0 to 3 and
// 6), so a row put in before those shifts the choice. New rows belong at the end.
const ScreenCase kScreens[] = {
    {"ShikatsuLeaderboard", "LeaderboardController", "SHIKATSUwins", &core::GameManager::wins, List::kAround, true,
     "+leaderboardWindow +nextButton +exitButton -nameWindow -submitButton",
     "+nameWindow +submitButton -leaderboardWindow -nextButton -exitButton",
     "+leaderboardWindow +nextButton +exitButton -nameWindow -submitButton", false},
    {"MoreShikatsuLeaderboard", "LeaderboardFromMoreController", "SHIKATSUwins", &core::GameManager::wins, List::kTop,
     true, "+leaderboardWindow +backButton -nameWindow -submitButton",
     "-leaderboardWindow +nameWindow +submitButton -backButton",
     "+leaderboardWindow +backButton -nameWindow -submitButton", false},
    {"MoreLifetimeLeaderboard", "More_LeaderboardLifetime", "Online_Lifetime_Wins",
     &core::GameManager::onlineLifetimeWins, List::kTop, true,
     "+leaderboardWindow +backButton -nameWindow -submitButton",
     "-leaderboardWindow +nameWindow +submitButton -backButton",
     "+leaderboardWindow +backButton -nameWindow -submitButton", false, "Online_Rating"},
    {"MoreStreakLeaderboard", "More_LeaderboardStreak", "Online_Highest_Win_Streak",
     &core::GameManager::onlineWinStreak, List::kTop, true, "+leaderboardWindow +backButton -nameWindow -submitButton",
     "-leaderboardWindow +nameWindow +submitButton -backButton",
     "+leaderboardWindow +backButton -nameWindow -submitButton", false, "Online_Rating"},
    {"OnlineWinStreakLeaderboard", "Online_Leaderboard_WinStreak_Controller", "Online_Highest_Win_Streak",
     &core::GameManager::onlineWinStreak, List::kAround, false, "+leaderboardWindow +nextButton +exitButton",
     "+leaderboardWindow +nextButton +exitButton", "+leaderboardWindow +nextButton +exitButton", true, "Online_Rating"},
    {"OnlineLifetimeWinsLeaderboard", "Online_Leaderboard_LifetimeWins_Controller", "Online_Lifetime_Wins",
     &core::GameManager::onlineLifetimeWins, List::kAround, false, "+leaderboardWindow +nextButton +exitButton",
     "+leaderboardWindow +nextButton +exitButton", "+leaderboardWindow +nextButton +exitButton", false,
     "Online_Rating"},
    {"QuestLeaderboard", "QuestLeaderboardController", "QuestMode_OpponentsDefeated", nullptr, List::kAround, false,
     "+leaderboardWindow +nextButton +exitButton -nameWindow", "+leaderboardWindow +nextButton +exitButton -nameWindow",
     "+leaderboardWindow +nextButton +exitButton -nameWindow -submitButton", false},
    // No device reports a rating: the login reply fetches, as on the quest board.
    {"OnlineRatingLeaderboard", "Online_Leaderboard_Rating_Controller", "Online_Rating", nullptr, List::kAround, false,
     "+leaderboardWindow +exitButton", "+leaderboardWindow +exitButton", "+leaderboardWindow +exitButton", false},
};

class Screens : public LeaderboardTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // A type name that matches no component throws, which googletest reports as a failure of that
  // one case and its message names the type.
  platform::Component& Screen() {
    auto* c = E().FindFirstOfTypeName(GetParam().type);
    if (!c) throw std::runtime_error(std::string("no ") + GetParam().type);
    return *c;
  }
  // The field is looked up by name and its value comes back as text, which is why LoginSuccess()
  // compares with "true". The name must be one the type has, since the lookup result is used
  // directly.
  std::string Field(const char* name) { return Screen().Type().FindField(name)->read(Screen()); }
  bool LoginSuccess() { return Field("loginSuccess") == "true"; }
  Kind FetchKind() const {
    return GetParam().list == List::kTop ? Kind::kGetLeaderboard : Kind::kGetLeaderboardAroundPlayer;
  }
  // The first character of each word is the expectation and the rest is the object's name:
  // "-nameWindow" expects Shown("nameWindow") to be false. A mismatch does not stop the loop, so
  // one run lists all wrong objects.
  void ExpectVisibility(const char* spec, const char* when) {
    std::istringstream in(spec);
    for (std::string word; in >> word;) {
      EXPECT_EQ(Shown(word.substr(1)), word[0] == '+') << word.substr(1) << " " << when;
    }
  }
};

TEST_P(Screens, LoginWithADisplayName) {
  const auto& c = GetParam();
  Open(c.scene);
  // Set before the login is answered, because the report reads the field in the frame after the
  // reply. The 17 comes back in the report check below.
  if (c.value) GM().*c.value = 17;
  AnswerLogin(Account("acc-me", "Kenji"));
  EXPECT_EQ(device.LogLines()[0], "Successful login/account create!");
  ExpectVisibility(c.withName, "after a login with a name");
  // Boards without a value of their own fetch directly from the login reply, and their flag stays
  // false.
  EXPECT_EQ(LoginSuccess(), c.value != nullptr);
  // The fetch goes out in that frame: from the per-frame step, or for the
  // quest board from the login reply itself.
  ASSERT_EQ(Count(FetchKind()), 1u);
  EXPECT_EQ(Count(c.list == List::kTop ? Kind::kGetLeaderboardAroundPlayer : Kind::kGetLeaderboard), 0u);
  if (c.list == List::kTop) {
    const auto& top = backend.calls()[Last(FetchKind())].leaderboard;
    EXPECT_EQ(top.statisticName, c.statistic);
    EXPECT_EQ(top.startPosition, 0);
    EXPECT_EQ(top.maxResultsCount, 10);
    // The null check comes first because a std::string cannot be built from a null pointer; a
    // board without a second statistic must leave the request's field unset.
    EXPECT_EQ(top.alsoStatisticName, c.also ? std::optional<std::string>(c.also) : std::nullopt);
  } else {
    const auto& around = backend.calls()[Last(FetchKind())].aroundPlayer;
    EXPECT_EQ(around.statisticName, c.statistic);
    EXPECT_EQ(around.maxResultsCount, 10);
    EXPECT_EQ(around.alsoStatisticName, c.also ? std::optional<std::string>(c.also) : std::nullopt);
  }
  if (c.value) {
    ASSERT_EQ(Count(Kind::kUpdateStatistics), 1u);
    const auto& report = backend.calls()[Last(Kind::kUpdateStatistics)].statistics;
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].statisticName, c.statistic);
    EXPECT_EQ(report[0].value, 17);
  } else {
    EXPECT_EQ(Count(Kind::kUpdateStatistics), 0u);
  }
  // The fetch is still unanswered during these frames, so waiting for its reply must not cause a
  // second one.
  Frames(10);
  EXPECT_EQ(Count(FetchKind()), 1u);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), c.value ? 1u : 0u);

  platform::LeaderboardResult rows;
  rows.entries = {Entry(0, "acc-me", "Kenji", 17)};
  // Filled in for all boards, also those without a second column, to show that they ignore it.
  rows.entries[0].alsoValue = 1516;
  backend.SucceedLeaderboard(Last(FetchKind()), rows);
  Frames(1);
  EXPECT_EQ(LogCount("Successfull leaderboard get"), c.logsFetch ? 1u : 0u);
  // The log keeps the backend's position, which starts at 0, while the row below shows the same
  // entry as rank "1".
  EXPECT_EQ(LogCount("0 acc-me 17"), 1u);
  // The row shows the second value beside the first only where the board has its column.
  const auto& shown = Object("rowsParent").children();
  ASSERT_EQ(shown.size(), 1u);
  const auto labels = leaderboard::RowLabels(*shown[0]);
  std::vector<std::string> texts;
  for (const auto* label : labels) texts.push_back(label->text);
  EXPECT_EQ(texts, c.also ? (std::vector<std::string>{"1", "Kenji", "17", "1516"})
                          : (std::vector<std::string>{"1", "Kenji", "17"}));
}

TEST_P(Screens, LoginWithoutADisplayName) {
  const auto& c = GetParam();
  Open(c.scene);
  AnswerLogin(Account("acc-new", std::nullopt));
  ExpectVisibility(c.withoutName, "after a login without a name");
  Frames(10);
  if (c.namePrompt) {
    EXPECT_FALSE(LoginSuccess());
    EXPECT_EQ(Count(Kind::kUpdateStatistics), 0u) << "nothing is reported before a name is set";
    EXPECT_EQ(Count(FetchKind()), 0u);
  } else {
    // Without a name prompt the missing name holds nothing back, and the fetch goes out as after a
    // login with a name.
    EXPECT_EQ(Count(FetchKind()), 1u) << "the profile is asked for but not looked at";
  }
}

// The screens with a name window (the quest board's is opened only by its scene's controls).
class NameWindowScreens : public Screens {};

TEST_P(NameWindowScreens, AnAcceptedNameOpensTheBoard) {
  const auto& c = GetParam();
  Open(c.scene);
  AnswerLogin(Account("acc-new", std::nullopt));
  Object("nameWindow").SetActive(true);  // the quest board's controls may open it
  // On the boards that prompt, the login reply has already shown both objects; on the quest board
  // these two calls are what makes the button usable.
  Object("submitButton").SetActive(true);
  Object("nameInput").GetComponent<platform::TextInput>()->text = "Kenji";
  ASSERT_TRUE(Press("submitButton"));
  ASSERT_EQ(backend.calls()[Last(Kind::kUpdateDisplayName)].displayName, "Kenji");
  backend.SucceedDisplayName(Last(Kind::kUpdateDisplayName));
  Frames(1);
  EXPECT_EQ(LogCount("Updated display name!"), 1u);
  ExpectVisibility(c.opened, "after the name was accepted");
  // This holds for the quest board too, whose flag a successful login alone leaves false: here the
  // accepted name sets it.
  EXPECT_TRUE(LoginSuccess());
  EXPECT_EQ(Count(Kind::kUpdateStatistics), c.value ? 1u : 0u);
}

TEST_P(Screens, ABackendErrorOpensTheBoardSoThePlayerCanLeave) {
  const auto& c = GetParam();
  Open(c.scene);
  FailLogin();
  EXPECT_EQ(device.LogLines()[0], "Error while loggin in/creating account!");
  ExpectVisibility(c.opened, "after a failed login");
  // An error sets the flag even on the boards where a successful login does not.
  EXPECT_TRUE(LoginSuccess());
  // The screens with an every-frame step still report and fetch once.
  EXPECT_EQ(Count(Kind::kUpdateStatistics), c.value ? 1u : 0u);
  // The boards with a null value fetch only from a successful login reply, so after a failure they
  // send nothing.
  EXPECT_EQ(Count(FetchKind()), c.value ? 1u : 0u);
}

TEST_P(NameWindowScreens, ARefusedNameKeepsTheBoardReachable) {
  const auto& c = GetParam();
  Open(c.scene);
  AnswerLogin(Account("acc-new", std::nullopt));
  Object("nameWindow").SetActive(true);
  Object("submitButton").SetActive(true);
  TypeName("Kenji");
  ASSERT_TRUE(Press("submitButton"));
  backend.Fail(Last(Kind::kUpdateDisplayName), platform::BackendError("", 409, "NameNotAvailable", "taken"));
  Frames(1);
  // The same spec as for an accepted name: a refusal also closes the name window and opens the
  // board.
  ExpectVisibility(c.opened, "after a refused name");
}

// A player without a rating is the backend's empty slot, value 0: a dash, not a rating of 0.
TEST_F(LeaderboardTest, TheRatingBoardShowsADashForAPlayerNotYetRated) {
  Open("OnlineRatingLeaderboard");
  AnswerLogin(Account("acc-me", "Kenji"));
  platform::LeaderboardResult rows;
  rows.entries = {Entry(0, "acc-aki", "Aki", 1532), Entry(1, "acc-me", "Kenji", 0)};
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboardAroundPlayer), rows);
  Frames(1);
  std::vector<std::string> values;
  // Labels come in the order rank, name, value, so index 2 is the value: 1532 stays as it is and 0
  // turns into "-".
  for (const auto& row : Object("rowsParent").children()) values.push_back(leaderboard::RowLabels(*row)[2]->text);
  EXPECT_EQ(values, (std::vector<std::string>{"1532", "-"}));
}

// Googletest wants names that are unique within the suite and made of letters, digits and
// underscores, so a scene may appear in only one row.
std::string SceneName(const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.scene; }

INSTANTIATE_TEST_SUITE_P(Members, Screens, ::testing::ValuesIn(kScreens), SceneName);
// The first four rows prompt for a name and row 6 is the quest board. Although the fixture derives
// from Screens, only the tests written for NameWindowScreens run here.
INSTANTIATE_TEST_SUITE_P(Members, NameWindowScreens,
                         ::testing::Values(kScreens[0], kScreens[1], kScreens[2], kScreens[3], kScreens[6]), SceneName);

}  // namespace
}  // namespace leaderboard_test
