/*
 * Drives the ModeSelect scene by taps against the fixture's fake device and backend and checks
 * which scene follows. With a network, the quest button makes a login call that waits until the
 * test answers it by hand; a profile without a name then opens a prompt, whose answer is a second
 * call, and the swipe into the quest comes last. Calls are answered by their index in the
 * backend's list, so a test must tap before it looks one up, and it runs a frame between an answer
 * and the check of the screen. Looping tests load the scene anew for each case, but the list of
 * calls goes on growing.
 */
#include "menus/mode_select.h"

#include <gtest/gtest.h>

#include <set>

#include "core/game_manager.h"
#include "menus/menu_fixture.h"
#include "platform/backend/backend_error.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace {

using Kind = platform::FakeBackendService::Kind;

class ModeSelectTest : public menus_test::MenuTest {
 protected:
  // Dropping the lines written while the scene loads lets a test compare the log with an exact
  // list later.
  void SetUp() override {
    Load("ModeSelect");
    Frames(1);
    NewLog();
  }
  // The profile is present even when the name is not: nullopt stands for an account without a
  // name, while an empty string is a name that happens to be empty.
  platform::LoginResult Named(std::optional<std::string> name) {
    platform::LoginResult r;
    r.accountId = "A1";
    r.profile = platform::PlayerProfile{std::move(name)};
    return r;
  }
  // The quest is loaded by its position in the scene list.
  void ExpectQuestLoadedAfterSwipe() {
    // These objects belong to ModeSelect and Active() fails on an object it can't find, so they
    // are looked at before FinishSwipe() replaces the scene.
    EXPECT_FALSE(Active("buttonsPanel"));
    EXPECT_FALSE(Active("menuCharacter"));
    EXPECT_TRUE(Active("screenSwipe"));
    FinishSwipe();
    // Both are checked because the load goes by position: after a change to the scene list, index
    // 24 could still load but be another scene.
    EXPECT_EQ(E().CurrentSceneIndex(), 24);
    EXPECT_EQ(E().CurrentSceneName(), "Quest");
  }
};

TEST_F(ModeSelectTest, OpensOnExactlyOneOfTheThreeBackdropsChosenAtRandom) {
  std::set<std::string> chosen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    // The backdrop is picked while the scene starts, so the seed has to be set before Load. Fixed
    // seeds give the same picks on each run.
    E().random().Seed(seed);
    Load("ModeSelect");
    Frames(1);
    int shown = 0;
    for (const char* backdrop : {"harbor", "forrest", "dojo"}) {
      if (Active(backdrop)) {
        ++shown;
        chosen.insert(backdrop);
      }
    }
    EXPECT_EQ(shown, 1) << "seed " << seed;
  }
  // The set keeps each name once, so a size of 3 means that every backdrop came up for at least
  // one of the twelve seeds.
  EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(ModeSelectTest, WithoutANetworkTheQuestStartsAtOnceAndTheMusicStops) {
  device.SetReachability(platform::Reachability::kNotReachable);
  // Started by hand, so that the last check sees the music stop and not merely that it was never
  // playing.
  core::AudioManager::instance.get(E())->PlayMainMenuMusic();
  Tap("questButton");
  EXPECT_EQ(NewLog(), std::vector<std::string>{"No internet connection"});
  EXPECT_TRUE(backend.calls().empty());
  ExpectQuestLoadedAfterSwipe();
  EXPECT_FALSE(MusicPlaying());
}

TEST_F(ModeSelectTest, WithANetworkItLogsInFirstAndANamedAccountGoesOnToTheQuest) {
  struct Case {
    platform::Reachability reach;
    const char* line;
  };
  const Case cases[] = {{platform::Reachability::kCarrierData, "Connected via mobile data"},
                        {platform::Reachability::kLocalNetwork, "Connected via Wi-Fi"}};
  for (const auto& c : cases) {
    Load("ModeSelect");
    Frames(1);
    NewLog();
    device.SetReachability(c.reach);
    // The calls of the first case are still in the list during the second, so the tap is measured
    // as one call more than before.
    const std::size_t before = backend.calls().size();
    Tap("questButton");
    EXPECT_EQ(NewLog(), std::vector<std::string>{c.line});
    ASSERT_EQ(backend.calls().size(), before + 1);
    const auto& login = backend.calls().back();
    ASSERT_EQ(login.kind, Kind::kLogin);
    EXPECT_EQ(login.login.customId, device.UniqueIdentifier());
    EXPECT_TRUE(login.login.createAccount);
    ASSERT_TRUE(login.login.infoRequestParameters.has_value());
    // The profile has to be asked for with the login, since the name in it decides whether the
    // prompt opens.
    EXPECT_TRUE(login.login.infoRequestParameters->getPlayerProfile);
    // Nothing moves until the answer comes.
    Run(1.0f);
    // One second is longer than the 0.6 s of FinishSwipe(), so a swipe begun too early would be
    // over by now and show as a changed scene.
    EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");
    EXPECT_TRUE(Active("buttonsPanel"));
    backend.SucceedLogin(backend.calls().size() - 1, Named(std::string("Kenji")));
    Frames(1);
    EXPECT_TRUE(Has(NewLog(), "Successful login/account create!"));
    EXPECT_FALSE(Active("nameWindow"));
    ExpectQuestLoadedAfterSwipe();
  }
}

TEST_F(ModeSelectTest, AnAccountWithoutANameIsAskedForOneAndTheTypedNameIsSent) {
  // An account can lack a name in two ways: a profile without one, or no profile in the answer at
  // all. Both must open the prompt.
  for (bool withProfile : {true, false}) {
    Load("ModeSelect");
    Frames(1);
    Tap("questButton");
    auto login = *backend.LastCall(Kind::kLogin);
    platform::LoginResult result;
    if (withProfile) result.profile = platform::PlayerProfile{};
    backend.SucceedLogin(login, result);
    Frames(1);
    EXPECT_TRUE(Active("nameWindow")) << withProfile;
    Run(1.0f);
    EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");

    // Blank ends are refused, not trimmed; an empty name is refused too.
    for (const char* kept : {"  Ryu 2 ", ""}) {
      // The screen turns these names down itself: the count of calls stays the same, so nothing
      // reached the backend.
      const std::size_t sent = backend.calls().size();
      Obj("nameInput")->GetComponent<platform::TextInput>()->text = kept;
      Tap("submitNameButton");
      Frames(1);
      EXPECT_EQ(backend.calls().size(), sent) << '"' << kept << '"';
      EXPECT_TRUE(Active("nameWindow"));
      EXPECT_NE(Obj("nameRefusal")->GetComponent<platform::TextLabel>()->text, "") << "the prompt says why";
    }
    // Two blanks inside the name are allowed and must not be folded into one; the rule concerns
    // the ends only.
    Obj("nameInput")->GetComponent<platform::TextInput>()->text = "Ryu  2";
    Tap("submitNameButton");
    auto update = backend.LastCall(Kind::kUpdateDisplayName);
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(backend.calls()[*update].displayName, "Ryu  2");  // sent unchanged
    backend.SucceedDisplayName(*update);
    Frames(1);
    EXPECT_TRUE(Has(NewLog(), "Updated display name!"));
    EXPECT_FALSE(Active("nameWindow"));
    ExpectQuestLoadedAfterSwipe();
  }
}

// What counts is whether the optional holds a value, not its length. An empty name typed into the
// prompt is refused, but one that comes from the backend is accepted.
TEST_F(ModeSelectTest, AnEmptyDisplayNameCountsAsAName) {
  Tap("questButton");
  backend.SucceedLogin(*backend.LastCall(Kind::kLogin), Named(std::string()));
  Frames(1);
  EXPECT_FALSE(Active("nameWindow"));
  ExpectQuestLoadedAfterSwipe();
}

TEST_F(ModeSelectTest, BackendErrorsNeverKeepThePlayerOutOfTheQuest) {
  // The same error is given once to the login and once to the name update; the second needs a
  // nameless login first to get the prompt open.
  for (bool atLogin : {true, false}) {
    Load("ModeSelect");
    Frames(1);
    NewLog();
    Tap("questButton");
    auto login = *backend.LastCall(Kind::kLogin);
    platform::BackendError error("", 503, "StoreUnavailable", "the store is away");
    if (atLogin) {
      backend.Fail(login, error);
    } else {
      backend.SucceedLogin(login, Named(std::nullopt));
      Frames(1);
      ASSERT_TRUE(Active("nameWindow"));
      Obj("nameInput")->GetComponent<platform::TextInput>()->text = "Kenji";
      Tap("submitNameButton");
      backend.Fail(*backend.LastCall(Kind::kUpdateDisplayName), error);
    }
    Frames(1);
    auto log = NewLog();
    auto it = std::find(log.begin(), log.end(), "Error while loggin in/creating account!");
    ASSERT_NE(it, log.end()) << atLogin;
    // The error's own text is expected on the line right after the fixed one, so that line must
    // exist before it is read.
    ASSERT_NE(it + 1, log.end());
    EXPECT_NE((it + 1)->find("the store is away"), std::string::npos) << *(it + 1);
    EXPECT_FALSE(Active("nameWindow"));
    ExpectQuestLoadedAfterSwipe();
  }
}

// A name the backend refuses (its rule, or taken) is no failure of the
// service: the prompt stays with the reason, and another name goes on.
TEST_F(ModeSelectTest, ARefusedNameKeepsThePromptWithTheReason) {
  // The words shown depend on the kind of error and are the screen's own: "taken" from the backend
  // becomes a full sentence for the player.
  const struct {
    platform::BackendError error;
    const char* words;
  } cases[] = {
      {{"", 409, "NameNotAvailable", "taken"}, "Another player already has that name."},
      {{"", 400, "InvalidDisplayName", "a display name may not contain invisible or direction-changing characters"},
       "That name holds hidden characters: use letters, numbers and spaces."},
  };
  for (const auto& c : cases) {
    Load("ModeSelect");
    Frames(1);
    Tap("questButton");
    backend.SucceedLogin(*backend.LastCall(Kind::kLogin), Named(std::nullopt));
    Frames(1);
    Obj("nameInput")->GetComponent<platform::TextInput>()->text = "Kenji";
    Tap("submitNameButton");
    backend.Fail(*backend.LastCall(Kind::kUpdateDisplayName), c.error);
    Run(1.0f);
    EXPECT_TRUE(Active("nameWindow")) << c.words;
    EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");
    EXPECT_EQ(Obj("nameRefusal")->GetComponent<platform::TextLabel>()->text, c.words);
    // The second try goes out from the same open prompt, with no new login in between.
    Obj("nameInput")->GetComponent<platform::TextInput>()->text = "Kenjiro";
    Tap("submitNameButton");
    backend.SucceedDisplayName(*backend.LastCall(Kind::kUpdateDisplayName));
    Frames(1);
    EXPECT_FALSE(Active("nameWindow"));
    ExpectQuestLoadedAfterSwipe();
  }
}

TEST_F(ModeSelectTest, AnUnknownReachabilityChangesNothing) {
  // 7 is cast into the enum as a state the screen has no case for, so the tap neither logs, calls
  // the backend nor swipes.
  device.SetReachability(static_cast<platform::Reachability>(7));
  Tap("questButton");
  EXPECT_TRUE(NewLog().empty());
  EXPECT_TRUE(backend.calls().empty());
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");
  EXPECT_TRUE(Active("buttonsPanel"));
}

TEST_F(ModeSelectTest, ALoginAnswerAfterTheScreenWasLeftIsIgnored) {
  Tap("questButton");
  // The index is kept while the scene changes, so the answer can be given once the screen that
  // asked is gone.
  auto login = *backend.LastCall(Kind::kLogin);
  Tap("backButton");
  FinishSwipe();
  ASSERT_EQ(E().CurrentSceneName(), "MainMenu");
  backend.SucceedLogin(login, Named(std::nullopt));
  Frames(2);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
  EXPECT_FALSE(Has(NewLog(), "Successful login/account create!"));
}

TEST_F(ModeSelectTest, BackReturnsToTheMainMenu) {
  Tap("backButton");
  EXPECT_FALSE(Active("buttonsPanel"));
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

TEST_F(ModeSelectTest, SendLeaderboardReportsTheQuestStatistic) {
  // Called on the component directly, not through a button. The count must arrive unchanged as the
  // value of a single statistic.
  The<menus::ModeSelect>().SendLeaderboard(17);
  auto call = backend.LastCall(Kind::kUpdateStatistics);
  ASSERT_TRUE(call.has_value());
  ASSERT_EQ(backend.calls()[*call].statistics.size(), 1u);
  EXPECT_EQ(backend.calls()[*call].statistics[0].statisticName, "QuestMode_OpponentsDefeated");
  EXPECT_EQ(backend.calls()[*call].statistics[0].value, 17);
  backend.SucceedStatistics(*call);
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "Successfull leaderboard sent"));
}

}  // namespace
