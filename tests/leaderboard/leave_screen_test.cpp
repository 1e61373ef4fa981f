// Every way out of the leaderboards: what each button hides, stops and
// clears, and where it leads after the swipe.
#include "leaderboard/leave_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/audio_manager.h"
#include "leaderboard/leaderboard_from_more_menu.h"
#include "leaderboard_fixture.h"
#include "platform/audio/audio_source.h"
#include "scenes/scene_kit.h"

namespace leaderboard_test {
namespace {

// One row of the exit table: how to reach a button, what pressing it must change at once, and
// which scene must follow.
struct ExitCase {
  const char* scene;
  bool opensOnLogin;  // its buttons appear once the backend answers
  const char* button;
  // Object names separated by spaces; the test splits them and checks each one.
  const char* hides;
  bool stopsArenaSounds;
  bool clearsRun;
  // A scene-name field pointed at the test's empty scene, when the real
  // target is built elsewhere; empty: the scene it names is loaded.
  const char* redirectType;
  // Goes with redirectType: both are filled or both are empty, and the test looks only at the type
  // to decide whether to write the field.
  const char* redirectField;
  const char* loads;
};

// The exit buttons stop the arena sounds and clear the run; the back buttons and the steps from
// one board to another do neither. The next button of ShikatsuLeaderboard is the one row that
// stops the sounds but keeps the run, as the player goes on to the arena.
const ExitCase kExits[] = {
    {"ShikatsuLeaderboard", true, "nextButton", "leaderboardDisplay nextButton exitButton", true, false,
     "LeaderboardMenu", "arenaScene", "LeaderboardTestTarget"},
    {"ShikatsuLeaderboard", true, "exitButton", "leaderboardDisplay nextButton exitButton", true, true,
     "LeaderboardMenu", "mainMenuScene", "LeaderboardTestTarget"},
    {"MoreShikatsuLeaderboard", true, "backButton", "leaderboardWindow backButton", false, false, "", "",
     "LeaderboardSelect"},
    {"MoreLifetimeLeaderboard", true, "backButton", "leaderboardWindow backButton", false, false, "", "",
     "LeaderboardSelect"},
    {"MoreStreakLeaderboard", true, "backButton", "leaderboardWindow backButton", false, false, "", "",
     "LeaderboardSelect"},
    {"OnlineWinStreakLeaderboard", true, "nextButton", "leaderboardWindow nextButton exitButton", false, false, "", "",
     "OnlineLifetimeWinsLeaderboard"},
    {"OnlineWinStreakLeaderboard", true, "exitButton", "leaderboardWindow nextButton exitButton", true, true,
     "Online_Leaderboard_WinStreak_Controller", "connectMenuScene", "LeaderboardTestTarget"},
    {"OnlineLifetimeWinsLeaderboard", true, "nextButton", "leaderboardWindow nextButton exitButton", false, false, "",
     "", "OnlineRatingLeaderboard"},
    {"OnlineLifetimeWinsLeaderboard", true, "exitButton", "leaderboardWindow nextButton exitButton", true, true,
     "Online_Leaderboard_LifetimeWins_Controller", "connectMenuScene", "LeaderboardTestTarget"},
    {"OnlineRatingLeaderboard", true, "exitButton", "leaderboardWindow exitButton", true, true,
     "Online_Leaderboard_Rating_Controller", "connectMenuScene", "LeaderboardTestTarget"},
    {"QuestLeaderboard", false, "exitButton", "leaderboardDisplay nextButton exitButton", true, true, "LeaderboardMenu",
     "mainMenuScene", "LeaderboardTestTarget"},
    {"LeaderboardSelect", false, "lifetimeButton", "lifetimeButton streakButton shikatsuButton backButton questButton",
     false, false, "", "", "MoreLifetimeLeaderboard"},
    {"LeaderboardSelect", false, "streakButton", "lifetimeButton streakButton shikatsuButton backButton questButton",
     false, false, "", "", "MoreStreakLeaderboard"},
    {"LeaderboardSelect", false, "shikatsuButton", "lifetimeButton streakButton shikatsuButton backButton questButton",
     false, false, "", "", "MoreShikatsuLeaderboard"},
    {"LeaderboardSelect", false, "backButton", "lifetimeButton streakButton shikatsuButton backButton questButton",
     false, false, "More_LeaderboardSelectController", "moreScene", "LeaderboardTestTarget"},
    // Position 25 of the scene list, whatever the name fields hold.
    {"LeaderboardSelect", false, "questButton", "lifetimeButton streakButton shikatsuButton backButton questButton",
     false, false, "More_LeaderboardSelectController", "shikatsuScene", "QuestLeaderboard"},
};

class Exits : public LeaderboardTest, public ::testing::WithParamInterface<ExitCase> {
 protected:
  // The five sounds that an exit may stop. The audio manager belongs to the scene, so call this
  // only after the scene is open.
  std::vector<platform::AudioSource*> ArenaSounds() {
    auto& a = *core::AudioManager::instance.get(E());
    return {a.murmer01.get(), a.winCrowd03.get(), a.harborAmbience02.get(), a.forestAmbience01.get(),
            a.dojoAmbience03.get()};
  }
};

TEST_P(Exits, HideStopClearThenSwipeToTheNextScene) {
  const auto& c = GetParam();
  Open(c.scene);
  if (c.opensOnLogin) AnswerLogin(Account("acc-me", "Kenji"));
  // An empty string means no redirect. The field is written through the type's field table,
  // because the screen types differ from row to row.
  if (*c.redirectType) {
    auto* screen = E().FindFirstOfTypeName(c.redirectType);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->Type().FindField(c.redirectField)->write(*screen, "LeaderboardTestTarget"));
  }
  // Set after loading and before the press, to values that clearing would change; otherwise a
  // button that clears nothing could not be told from one that does.
  GM().chaos = true;
  GM().bossFight = true;
  GM().wins = 6;
  // All five are started, so the test sees both the sounds that must stop and those that must play
  // on.
  for (auto* s : ArenaSounds()) s->Play();

  ASSERT_TRUE(Press(c.button));
  std::istringstream hides(c.hides);
  // activeSelf, not activeInHierarchy: each object must be switched off itself, not just vanish
  // along with a parent.
  for (std::string name; hides >> name;) EXPECT_FALSE(Object(name).activeSelf()) << name;
  EXPECT_FALSE(Press(c.button)) << "a second press starts nothing";
  for (auto* s : ArenaSounds()) EXPECT_EQ(s->isPlaying(), !c.stopsArenaSounds) << s->clip;
  EXPECT_EQ(GM().wins, c.clearsRun ? 0 : 6);
  EXPECT_EQ(GM().chaos, !c.clearsRun);
  EXPECT_EQ(GM().bossFight, !c.clearsRun);

  // One swoosh of 19-21 (the table's loops are the arena sounds above), and the turned overlay.
  auto& audio = *core::AudioManager::instance.get(E());
  int swooshes = 0;
  // Any of the three swooshes will do, but exactly one must play; a cue outside 19 to 21 fails at
  // once.
  for (int i = 0; i <= 28; ++i) {
    if (!audio.sfx[static_cast<std::size_t>(i)]->isPlaying()) continue;
    EXPECT_TRUE(i >= 19 && i <= 21) << "cue " << i;
    ++swooshes;
  }
  EXPECT_EQ(swooshes, 1);
  auto& swipe = Object("screenSwipe");
  EXPECT_TRUE(swipe.activeSelf());
  EXPECT_GE(swipe.rotationZ, 0.f);
  EXPECT_LE(swipe.rotationZ, 360.f);
  // The angle must be a whole number of degrees: 137 survives the trip through int, while 137.5
  // would come back as 137 and fail.
  EXPECT_EQ(swipe.rotationZ, static_cast<float>(static_cast<int>(swipe.rotationZ)));

  const std::string scene = c.scene;
  // The two runs bracket the wait: the old scene must still be there after 0.45 seconds and the
  // new one loaded after 0.55.
  Run(0.45f);
  EXPECT_EQ(E().CurrentSceneName(), scene) << "not before loadTime";
  Run(0.1f);
  EXPECT_EQ(E().CurrentSceneName(), c.loads);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Exits, ::testing::ValuesIn(kExits),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                           // Gives names such as LeaderboardSelect_backButton. GoogleTest wants
                           // them unique and made of letters, digits and underscores, so a scene
                           // and button pair may appear only once in the table.
                           return std::string(info.param.scene) + "_" + info.param.button;
                         });

// Checks the scene names that the exit tests overwrite with the empty test scene. Only the fields
// are read, so the target scenes themselves need not exist here.
TEST_F(LeaderboardTest, TheScenesNameTheTargetsOfTheGame) {
  struct Target {
    const char* scene;
    const char* type;
    const char* field;
    const char* value;
  };
  const Target targets[] = {
      {"ShikatsuLeaderboard", "LeaderboardMenu", "arenaScene", "Arena"},
      {"ShikatsuLeaderboard", "LeaderboardMenu", "mainMenuScene", "MainMenu"},
      {"QuestLeaderboard", "LeaderboardMenu", "arenaScene", "Quest"},
      {"QuestLeaderboard", "LeaderboardMenu", "mainMenuScene", "MainMenu"},
      {"OnlineWinStreakLeaderboard", "Online_Leaderboard_WinStreak_Controller", "connectMenuScene", "ConnectMenu"},
      {"OnlineLifetimeWinsLeaderboard", "Online_Leaderboard_LifetimeWins_Controller", "connectMenuScene",
       "ConnectMenu"},
      {"OnlineRatingLeaderboard", "Online_Leaderboard_Rating_Controller", "connectMenuScene", "ConnectMenu"},
      {"LeaderboardSelect", "More_LeaderboardSelectController", "moreScene", "MoreMenu"},
  };
  for (const auto& t : targets) {
    Load(t.scene);
    auto* c = E().FindFirstOfTypeName(t.type);
    ASSERT_TRUE(c) << t.scene;
    // Each type name and field name must match the type's own field table; they are looked up as
    // text, so a renamed field shows up only when the test runs.
    EXPECT_EQ(c->Type().FindField(t.field)->read(*c), t.value) << t.scene << " " << t.field;
  }
}

// Not placed by the game's own scenes; a board's scene data may use it.
TEST_F(LeaderboardTest, BackToTheMoreMenuEndsTheRunAndStopsNoSound) {
  // Everything the menu touches is placed by hand and wired to its fields before the first frame.
  scenes::Place(E(), "GameManager", nullptr).AddComponent<core::GameManager>();
  auto& audio = core::PlaceAudioManager(E());
  auto& display = scenes::Place(E(), "leaderboardDisplay", nullptr);
  auto& back = scenes::Place(E(), "backButton", nullptr);
  auto& swipe = scenes::Hidden(scenes::Place(E(), "screenSwipe", nullptr));
  auto& menu = scenes::Place(E(), "menu", nullptr).AddComponent<leaderboard::LeaderboardFromMoreMenu>();
  menu.leaderboardDisplay = &display;
  menu.backButton = &back;
  menu.screenSwipe = &swipe;
  menu.moreMenuScene = "LeaderboardTestTarget";
  Frames(1);
  GM().hard = true;
  GM().wins = 2;
  // A sound outside the five of the exit tests; it must still play after Back.
  audio.murmer02->Play();
  // Called by name, because the backButton placed here is a bare object with no button component
  // to press.
  ASSERT_TRUE(E().Call(menu, "Back"));
  EXPECT_FALSE(display.activeSelf());
  EXPECT_FALSE(back.activeSelf());
  EXPECT_TRUE(swipe.activeSelf());
  EXPECT_FALSE(GM().hard);
  EXPECT_EQ(GM().wins, 0);
  EXPECT_TRUE(audio.murmer02->isPlaying());
  // Just past the wait before loading, the same 0.55 seconds as in the exit tests.
  Run(0.55f);
  EXPECT_EQ(E().CurrentSceneName(), "LeaderboardTestTarget");
}

}  // namespace
}  // namespace leaderboard_test
