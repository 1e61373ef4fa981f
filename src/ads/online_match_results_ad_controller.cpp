#include "ads/online_match_results_ad_controller.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"

namespace ads {

void Online_MatchResults_AdController::OnlineResultsShown() {
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  gm->numberOfOnlineMatchesPlayed += 1;
  if (gm->numberOfOnlineMatchesPlayed == 3) {
    LoadInterstitialAd();
    gm->numberOfOnlineMatchesPlayed = 0;
  }
}

void Online_MatchResults_AdController::ShowStarted() {
  engine().SetTimeScale(0);
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopAllSound();
}

void Online_MatchResults_AdController::ShowCompleted() { engine().SetTimeScale(1); }

void Online_MatchResults_AdController::ShowFailed(bool afterStart) {
  // A show that breaks off after it froze the game must not leave it frozen.
  if (afterStart) engine().SetTimeScale(1);
}

}  // namespace ads
