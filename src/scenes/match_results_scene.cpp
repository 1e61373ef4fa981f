// "MatchResults": won or lost, the difficulty and the run's progress, the
// rewards of a completed run, and next / retry / exit.
#include "duel/match_results_menu.h"
#include "duel/unlock_pop_up.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/leaderboard_name_prompt.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_captions.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildMatchResults(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.arena");

  auto& menu = Place(e, "MatchResultsMenu", nullptr).AddComponent<duel::MatchResultsMenu>();
  menu.arenaScene = flow::To(flow::kMatchResults, "nextButton");
  menu.mainMenuScene = flow::To(flow::kMatchResults, "exitButton");
  menu.leaderboardScene = flow::To(flow::kMatchResults, "retryButton", "shikatsuRun");

  const float x = kScreenWidth / 2;
  // Opaque, so the arena's banners do not show through the readouts.
  constexpr platform::Color kSolid{30, 24, 34, 250};
  constexpr platform::Color kCaption{244, 218, 150, 255};
  auto& result = Panel(e, "winLoseReadout", nullptr, "panel", x, 150, 620, 130, kSolid);
  menu.winLoseReadout = &result;
  // Shown by the first frame for the state the match ended in.
  menu.winText = &Hidden(Label(e, "winText", &result, "VICTORY", 0, 0, 64).gameObject());
  menu.loseText = &Hidden(Label(e, "loseText", &result, "DEFEAT", 0, 0, 64).gameObject());

  auto& readout = Panel(e, "difficultyReadout", nullptr, "panel", x, 300, 620, 110, kSolid);
  menu.difficultyReadout = &readout;
  auto& captions = Place(e, "UnlockCaptions", nullptr).AddComponent<UnlockCaptions>();
  captions.rankCaption = &Label(e, "difficultyCaption", &readout, "", -120, -30, 22, kCaption);
  captions.winsCaption = &Label(e, "winsCaption", &readout, "", 170, -30, 22, kCaption);
  menu.difficultyText = &Label(e, "difficultyText", &readout, "", -120, 14, 40);
  menu.winsText = &Label(e, "winsText", &readout, "", 170, 14, 40);

  menu.nextButton = &Hidden(ButtonFor(e, "nextButton", nullptr, menu, "Next", "NEXT", x, 450).gameObject());
  menu.retryButton = &Hidden(ButtonFor(e, "retryButton", nullptr, menu, "Retry", "RETRY", x, 450).gameObject());
  menu.exitButton = &ButtonFor(e, "exitButton", nullptr, menu, "Exit", "MAIN MENU", x, 560).gameObject();

  auto& rewards = Place(e, "UnlockPopUp", nullptr).AddComponent<duel::UnlockPopUp>();
  // Side by side where next and retry would be: a run that unlocks shows neither.
  rewards.unlockCharacter = &duel_kit::Notice(e, "unlockCharacter", nullptr, "NEW FIGHTER UNLOCKED", x - 300, 440);
  rewards.unlockDifficulty = &duel_kit::Notice(e, "unlockDifficulty", nullptr, "NEW RANK UNLOCKED", x + 300, 440);
  menu.unlockCharacter = rewards.unlockCharacter;
  menu.unlockDifficulty = rewards.unlockDifficulty;
  captions.characterText = rewards.unlockCharacter->GetComponent<platform::TextLabel>();
  captions.difficultyText = rewards.unlockDifficulty->GetComponent<platform::TextLabel>();

  // The match's two fighters stand beside the readouts, as it ended.
  auto& fighters = Place(e, "ResultFighters", nullptr).AddComponent<ResultFighters>();
  fighters.storedOpponent = true;
  fighters.player = &duel_kit::ResultFighter(e, "resultPlayer", 250);
  fighters.opponent = &duel_kit::ResultFighter(e, "resultOpponent", kScreenWidth - 250);
  fighters.opponent->GetComponent<platform::Visual>()->flipX = true;

  menu.screenSwipe = &duel_kit::SwipeOverlay(e);

  // The "SHIKATSU" board's name entry joins this screen here: the results
  // give way to it while it asks a new player for a display name.
  auto& resultsCanvas = Place(e, "matchResultsCanvas", nullptr);
  for (platform::GameObject* part :
       {&result, &readout, menu.nextButton.get(), menu.retryButton.get(), menu.exitButton.get()}) {
    part->SetParent(&resultsCanvas);
  }
  PlaceNameInput(e, resultsCanvas);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kMatchResults), &BuildMatchResults);

}  // namespace
}  // namespace scenes
