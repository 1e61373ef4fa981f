/*
 * Holds the table of scenes with their controls, pop-ups and ways out, and answers lookups in it.
 * The table is built once, on first use, and is read-only afterwards, so pointers into it stay
 * good while the program runs. To asks Find for the scene's row, then searches that row's exits.
 * The entries are string views, so their text must outlive the table, as the literals and
 * constants here do. Back gestures alone depend on the running scene: they store a function that
 * is called later with the engine.
 */
#include "scenes/screen_flow.h"

#include <stdexcept>

#include "duel/difficulty_select.h"
#include "duel/player_select.h"
#include "menus/dojo_or_rules_menu_controller.h"
#include "menus/more_menu.h"
#include "platform/engine/engine.h"

namespace scenes::flow {
namespace {

// A BackGesture stores the address of one instantiation, so swipe and load time are read from the
// live component at the call, not while the table is built, when no such component need exist.
template <class Component>
std::optional<Leaving> LeavingOf(const platform::Engine& e) {
  const Component* c = e.FindFirst<Component>();
  // An empty optional means no component was found; a component whose swipe is null still yields a
  // Leaving with its load time.
  if (!c) return std::nullopt;
  return Leaving{c->screenSwipe.get(), c->loadTime};
}

// The resume prompt of the menus: its "Yes" plays the unfinished match on,
// its "No" starts a new run.
PopUp ResumePrompt(std::string_view panel) {
  // These exits belong to the pop-up, yet To finds them by the scene alone: To(kMainMenu,
  // "yesButton") gives "Arena". The panel name is a parameter because the mode select calls its
  // prompt resumeMatchPanel, the other menus resumeMatchUI.
  return {panel, {"yesButton"}, {"noButton"}, {{"yesButton", kArena}, {"noButton", kDifficultySelect}}};
}
// A board's name prompt (and the lobby's, and the results' one).
PopUp NamePrompt() { return {"nameWindow", {"submitButton"}, {}, {}}; }

// The character buttons: the first is the one Enter presses.
std::vector<Exit> CharacterExits(std::string_view to) {
  std::vector<Exit> exits;
  // Each exit keeps the defaults, control true and when empty, so a lookup without a condition
  // finds it. The same names serve two screens: hitoriButton leads to Arena from PlayerSelect and
  // to ConnectMenu from OnlinePlayerSelect.
  for (std::string_view b : {"hitoriButton", "ibaraButton", "maiButton", "nagatomoButton", "dummyButton"})
    exits.push_back({b, to});
  return exits;
}

std::vector<Screen> MakeScreens() {
  // Inserting or moving a row would renumber the scenes after it. Fields left out take the
  // defaults of Screen, so Splash has no keys, pop-ups or pause panel. Two exits of one control in
  // the same list need different when values, as retryButton has in the match results; otherwise a
  // lookup could not reach the second.
  return {
      // 0
      {.scene = kSplash, .exits = {Moment("splashOver", kMainMenu)}},
      // 1
      {.scene = kMainMenu,
       .forward = {"playButton", "dojoButton"},
       .exits = {{"playButton", kModeSelect}, {"dojoButton", kDojoOrRules}, {"moreButton", kMoreMenu}},
       .popUps = {{"rulesPopUp",
                   {"rulesNextButton", "rulesPlayButton"},
                   {},
                   {{"rulesPlayButton", kModeSelect}, {"rulesPagesButton", kRules}}},
                  ResumePrompt("resumeMatchUI")}},
      // 2
      {.scene = kModeSelect,
       .forward = {"localButton"},
       .back = {"backButton"},
       .exits = {{"onlineButton", kOnlinePlayerSelect},
                 {"localButton", kDifficultySelect},
                 {"questButton", kQuest},
                 {"backButton", kMainMenu}},
       .popUps = {ResumePrompt("resumeMatchPanel"), {"nameWindow", {"submitNameButton"}, {}, {}}}},
      // 3
      {.scene = kDifficultySelect,
       .forward = {"easyButton"},
       .exits = {{"easyButton", kPlayerSelect},
                 {"mediumButton", kPlayerSelect},
                 {"hardButton", kPlayerSelect},
                 {"chaosButton", kPlayerSelect}},
       .backGesture = BackGesture{kMainMenu, &LeavingOf<duel::DifficultySelect>}},
      // 4
      {.scene = kPlayerSelect,
       .forward = {"hitoriButton"},
       .exits = CharacterExits(kArena),
       .backGesture = BackGesture{kMainMenu, &LeavingOf<duel::PlayerSelect>}},
      // 5: the pause panel's MAIN MENU is the way back.
      {.scene = kArena,
       .back = {"exitButton"},
       .exits = {Moment("matchOver", kMatchResults), {"exitButton", kMainMenu}},
       // The settings over the pause panel: BACK returns to the panel.
       .popUps = {{"settingsPopup", {}, {"backButton"}, {}}},
       .pausePanel = true},
      // 6
      {.scene = kMatchResults,
       .forward = {"nextButton"},
       .back = {"exitButton"},
       .exits = {{"nextButton", kArena},
                 {"retryButton", kArena},
                 {"retryButton", kShikatsuLeaderboard, true, "shikatsuRun"},
                 {"exitButton", kMainMenu}},
       .popUps = {NamePrompt()}},
      // 7
      {.scene = kShikatsuLeaderboard,
       .forward = {"nextButton"},
       .back = {"exitButton"},
       .exits = {{"nextButton", kArena}, {"exitButton", kMainMenu}},
       .popUps = {NamePrompt()}},
      // 8: as the arena.
      {.scene = kDojo,
       .back = {"exitButton"},
       .exits = {Moment("lessonsOver", kMainMenu), {"exitButton", kMainMenu}},
       .pausePanel = true},
      // 9
      {.scene = kDojoOrRules,
       .forward = {"dojoButton"},
       .exits = {{"dojoButton", kDojo}, {"rulesButton", kRules}},
       .backGesture = BackGesture{kMainMenu, &LeavingOf<menus::DojoOrRulesMenuController>}},
      // 10: one page shows at a time, each with its own forward button.
      {.scene = kRules,
       .forward = {"nextButton01", "nextButton02", "nextButton03", "nextButton04", "nextButton05", "nextButton06",
                   "doneButton"},
       .back = {"exitButton"},
       .exits = {{"doneButton", kMainMenu}, {"exitButton", kMainMenu}}},
      // 11: its EXIT quits the game, so it is no way back.
      {.scene = kMoreMenu,
       .forward = {"playButton", "dojoButton"},
       .exits = {{"playButton", kModeSelect},
                 {"dojoButton", kDojoOrRules},
                 {"rankButton", kLeaderboardSelect},
                 {"creditsButton", kCredits},
                 {"settingsButton", kSettings}},
       .popUps = {ResumePrompt("resumeMatchUI")},
       .backGesture = BackGesture{kMainMenu, &LeavingOf<menus::MoreMenu>}},
      // 12
      {.scene = kCredits, .back = {"backButton"}, .exits = {{"backButton", kMoreMenu}, {"contactButton", kContact}}},
      // 13
      {.scene = kContact, .back = {"backButton"}, .exits = {{"backButton", kMoreMenu}}},
      // 14
      {.scene = kLeaderboardSelect,
       .back = {"backButton"},
       .exits = {{"lifetimeButton", kMoreLifetimeLeaderboard},
                 {"streakButton", kMoreStreakLeaderboard},
                 {"shikatsuButton", kMoreShikatsuLeaderboard},
                 {"questButton", kQuestLeaderboard},
                 {"backButton", kMoreMenu}}},
      // 15
      {.scene = kMoreShikatsuLeaderboard,
       .back = {"backButton"},
       .exits = {{"backButton", kLeaderboardSelect}},
       .popUps = {NamePrompt()}},
      // 16
      {.scene = kMoreLifetimeLeaderboard,
       .back = {"backButton"},
       .exits = {{"backButton", kLeaderboardSelect}},
       .popUps = {NamePrompt()}},
      // 17
      {.scene = kMoreStreakLeaderboard,
       .back = {"backButton"},
       .exits = {{"backButton", kLeaderboardSelect}},
       .popUps = {NamePrompt()}},
      // 18
      {.scene = kOnlinePlayerSelect, .forward = {"hitoriButton"}, .exits = CharacterExits(kConnectMenu)},
      // 19: the waiting screen's BACK starts the lobby over.
      {.scene = kConnectMenu,
       .back = {"backButton"},
       .exits = {{"startButton", kOnlineArena}, {"loadingScreenBackButton", kConnectMenu}, {"backButton", kMainMenu}},
       .popUps = {NamePrompt()}},
      // 20
      {.scene = kOnlineArena, .exits = {Moment("matchOver", kOnlineMatchResults), Moment("connectionLost", kMainMenu)}},
      // 21
      {.scene = kOnlineMatchResults,
       .forward = {"nextButton"},
       .back = {"exitButton"},
       .exits = {{"nextButton", kOnlineWinStreakLeaderboard}, {"exitButton", kConnectMenu}}},
      // 22
      {.scene = kOnlineWinStreakLeaderboard,
       .forward = {"nextButton"},
       .back = {"exitButton"},
       .exits = {{"nextButton", kOnlineLifetimeWinsLeaderboard}, {"exitButton", kConnectMenu}}},
      // 23
      {.scene = kOnlineLifetimeWinsLeaderboard,
       .forward = {"nextButton"},
       .back = {"exitButton"},
       .exits = {{"nextButton", kOnlineRatingLeaderboard}, {"exitButton", kConnectMenu}}},
      // 24: as the arena in battle; the map's pause panel has controls of its own.
      {.scene = kQuest,
       .back = {"exitButton"},
       .exits = {{"exitButton", kMainMenu}, {"mapExitButton", kMainMenu}},
       .pausePanel = true},
      // 25
      {.scene = kQuestLeaderboard,
       .forward = {"nextButton"},
       .back = {"exitButton"},
       .exits = {{"nextButton", kQuest}, {"exitButton", kMainMenu}},
       .popUps = {NamePrompt()}},
      // 26: the first of our own screens.
      {.scene = kSettings, .back = {"backButton"}, .exits = {{"backButton", kMoreMenu}}},
      // 27: the last of the online boards; its one control is Enter's and Esc's.
      {.scene = kOnlineRatingLeaderboard,
       .forward = {"exitButton"},
       .back = {"exitButton"},
       .exits = {{"exitButton", kConnectMenu}}},
  };
}

}  // namespace

const std::vector<Screen>& Screens() {
  // A function-local static is initialised at the first call, so a caller that runs during another
  // file's static initialisation still gets the full table.
  static const std::vector<Screen> kScreens = MakeScreens();
  return kScreens;
}

const PopUp& AdPopUp() {
  // One button is in both key lists, so Enter and Esc alike press it. The ad is in no screen's
  // popUps, so To does not search it.
  static const PopUp kAd{"adInterstitial", {"adCloseButton"}, {"adCloseButton"}, {}};
  return kAd;
}

const Screen* Find(std::string_view scene) {
  // Names are compared exactly, case included, and the result points into the static table: a
  // caller may keep it but does not own it.
  for (const Screen& s : Screens()) {
    if (s.scene == scene) return &s;
  }
  return nullptr;
}

std::string To(std::string_view scene, std::string_view by, std::string_view when) {
  const Screen* s = Find(scene);
  if (!s) throw std::logic_error("the screen flow has no scene " + std::string(scene));
  auto match = [&](const std::vector<Exit>& exits) -> const Exit* {
    for (const Exit& x : exits) {
      // Both parts must match. From MatchResults, retryButton with an empty when gives Arena; with
      // "shikatsuRun" the first retryButton entry is passed over and the second gives
      // ShikatsuLeaderboard.
      if (x.by == by && x.when == when) return &x;
    }
    return nullptr;
  };
  const Exit* exit = match(s->exits);
  // The screen's own exits win over a pop-up's exit of the same name, and earlier pop-ups over
  // later ones, since the loop stops at the first hit. For rulesPagesButton on MainMenu the screen
  // has no entry, so rulesPopUp is tried and gives Rules.
  for (auto p = s->popUps.begin(); !exit && p != s->popUps.end(); ++p) exit = match(p->exits);
  // A control that only closes its panel ends here too: To(kArena, "backButton") throws, because
  // the settings pop-up lists that button under back but gives it no exit.
  if (!exit) {
    throw std::logic_error("the screen flow has no way from " + std::string(scene) + " by " + std::string(by) +
                           (when.empty() ? "" : " when " + std::string(when)));
  }
  return std::string(exit->to);
}

}  // namespace scenes::flow
