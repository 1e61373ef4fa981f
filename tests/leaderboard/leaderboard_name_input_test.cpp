/*
 * Drives the name prompt of the match results on a hand-built scene, from login through naming to
 * the report of the win streak. Build sets up the run and plays the first frame, in which the
 * login goes out if the chaos flag is set. The tests then answer login and name requests through
 * the fake backend and watch which of the two panels shows. The statistics request marks the end
 * of the flow: it is expected once the player has a name, and not before.
 */
#include "leaderboard/leaderboard_name_input.h"

#include <gtest/gtest.h>

#include "leaderboard_fixture.h"
#include "platform/ui/text_input.h"
#include "scenes/leaderboard_name_prompt.h"
#include "scenes/scene_kit.h"

namespace leaderboard_test {
namespace {

// The prompt as the match-results screen holds it, over a stand-in panel.
class NameInput : public LeaderboardTest {
 protected:
  // The game manager comes first because GM() reads it, and the flag must be set before the frame
  // that decides whether to log in. The 5 wins are the value the report must carry.
  void Build(bool shikatsu) {
    scenes::Place(E(), "GameManager", nullptr).AddComponent<core::GameManager>();
    GM().chaos = shikatsu;
    GM().wins = 5;
    canvas = &scenes::Place(E(), "matchResultsCanvas", nullptr);
    prompt = &scenes::PlaceNameInput(E(), *canvas);
    Frames(1);
  }
  // Both pointers belong to the scene Build last filled; after a scene change Build must run again
  // before they are used.
  platform::GameObject* canvas = nullptr;
  leaderboard::LeaderboardNameInput* prompt = nullptr;
};

TEST_F(NameInput, AfterAnyOtherMatchItDoesNothing) {
  Build(false);
  Frames(60);
  EXPECT_TRUE(backend.calls().empty());
  EXPECT_TRUE(device.LogLines().empty());
  EXPECT_TRUE(Shown("matchResultsCanvas"));
  EXPECT_FALSE(Shown("nameWindow"));
}

TEST_F(NameInput, ANewPlayerNamesThemselvesInPlaceOfTheResultsThenTheStreakIsReported) {
  Build(true);
  ASSERT_EQ(Count(Kind::kLogin), 1u);
  AnswerLogin(Account("acc-new", std::nullopt));
  EXPECT_FALSE(Shown("matchResultsCanvas"));
  EXPECT_TRUE(Shown("nameWindow"));
  EXPECT_TRUE(Shown("submitButton"));
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 0u);

  Object("nameInput").GetComponent<platform::TextInput>()->text = "Kenji";
  ASSERT_TRUE(Press("submitButton"));
  backend.SucceedDisplayName(Last(Kind::kUpdateDisplayName));
  Frames(1);
  EXPECT_TRUE(Shown("matchResultsCanvas"));
  EXPECT_FALSE(Shown("nameWindow"));
  ASSERT_EQ(Count(Kind::kUpdateStatistics), 1u);
  EXPECT_EQ(backend.calls()[Last(Kind::kUpdateStatistics)].statistics[0].statisticName, "SHIKATSUwins");
  EXPECT_EQ(backend.calls()[Last(Kind::kUpdateStatistics)].statistics[0].value, 5);
  // Twenty more frames would expose a report that is sent again on each frame.
  Frames(20);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 1u);
  EXPECT_EQ(Count(Kind::kGetLeaderboard) + Count(Kind::kGetLeaderboardAroundPlayer), 0u) << "it shows no list";
}

TEST_F(NameInput, AKnownPlayerReportsAtOnceAndTheResultsStay) {
  Build(true);
  AnswerLogin(Account("acc-me", "Kenji"));
  EXPECT_TRUE(Shown("matchResultsCanvas"));
  EXPECT_FALSE(Shown("nameWindow"));
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 1u);
}

TEST_F(NameInput, ErrorsChangeNothingOnScreen) {
  Build(true);
  AnswerLogin(Account("acc-new", std::nullopt));
  TypeName("Kenji");
  ASSERT_TRUE(Press("submitButton"));
  backend.Fail(Last(Kind::kUpdateDisplayName), platform::BackendError("", 409, "NameNotAvailable", "taken"));
  Frames(5);
  EXPECT_TRUE(Shown("nameWindow")) << "a refused name leaves the window open for another try";
  EXPECT_FALSE(Shown("matchResultsCanvas"));
  EXPECT_FALSE(prompt->loginSuccess);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 0u);

  // A failed login leaves the results as the scene opened them.
  Open("LeaderboardTestTarget");
  Build(true);
  FailLogin();
  Frames(5);
  EXPECT_TRUE(Shown("matchResultsCanvas"));
  EXPECT_FALSE(Shown("nameWindow"));
  // The backend's record spans both halves of the test, so zero means that neither the refused
  // name nor the failed login led to a report.
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 0u);
}

}  // namespace
}  // namespace leaderboard_test
