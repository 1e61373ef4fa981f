// "OnlineMatchResults" (scene 21): won or lost, the player's online
// record and rating; the winner goes on to the win-streak board, everyone back to the
// lobby. The interstitial placement loads on every third such screen.
#include "ads/online_match_results_ad_controller.h"
#include "online/online_match_results_controller.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_captions.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildOnlineMatchResults(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.arena");

  auto& screen =
      Place(e, "Online_MatchResultsController", nullptr).AddComponent<online::Online_MatchResultsController>();
  screen.connectMainMenu = flow::To(flow::kOnlineMatchResults, "exitButton");
  screen.onlineLeaderboardWinStreak = flow::To(flow::kOnlineMatchResults, "nextButton");

  const float x = kScreenWidth / 2;
  auto& result = Panel(e, "winLoseReadout", nullptr, "panel", x, 150, 620, 130);
  screen.winLoseReadout = &result;
  screen.winText = &Hidden(Label(e, "winText", &result, "VICTORY", 0, 0, 64).gameObject());
  screen.loseText = &Hidden(Label(e, "loseText", &result, "DEFEAT", 0, 0, 64).gameObject());

  // The online record: streak, wins, losses, and the rating from the backend.
  auto& record = Panel(e, "difficultyReadout", nullptr, "panel", x, 310, 1220, 130);
  screen.difficultyReadout = &record;
  const char* headings[4] = {"STREAK", "WINS", "LOSSES", "RATING"};
  const char* names[4] = {"winStreakNumber", "winsNumber", "lossesNumber", "ratingNumber"};
  platform::Ref<platform::TextLabel>* fields[4] = {&screen.winStreakNumber, &screen.winsNumber, &screen.lossesNumber,
                                                   &screen.ratingNumber};
  for (int i = 0; i < 4; ++i) {
    const float cx = -447.f + 298.f * static_cast<float>(i);
    Label(e, std::string(names[i]) + "Heading", &record, headings[i], cx, -30, 28);
    *fields[i] = &Label(e, names[i], &record, i == 3 ? "-" : "0", cx, 25, 44);
    // A long record is drawn smaller rather than over the next column or the rim.
    (*fields[i])->fitWidth = 270;
  }

  screen.nextButton = &Hidden(ButtonFor(e, "nextButton", nullptr, screen, "Next", "LEADERBOARD", x, 460).gameObject());
  screen.exitButton = &ButtonFor(e, "exitButton", nullptr, screen, "Exit", "LOBBY", x, 570).gameObject();
  screen.unlockCharacter = &duel_kit::Notice(e, "unlockCharacter", nullptr, "", x, 440);

  auto& adsObject = Place(e, "ads", nullptr);
  auto& placement = adsObject.AddComponent<ads::Online_MatchResults_AdController>();
  placement._androidGameId = kAndroidAdsGameId;
  placement._iOSGameId = kIOSAdsGameId;
  screen.ads = &placement;

  // The player's own fighter beside the record, as the match ended (the
  // screen does not know the other device's character).
  auto& fighters = Place(e, "ResultFighters", nullptr).AddComponent<ResultFighters>();
  fighters.player = &duel_kit::ResultFighter(e, "resultPlayer", 250);

  screen.screenSwipe = &duel_kit::SwipeOverlay(e);
}

const bool kRegistered =
    platform::SceneCatalog::Register(std::string(flow::kOnlineMatchResults), &BuildOnlineMatchResults);

}  // namespace
}  // namespace scenes
