/*
 * Counts online results in the GameManager and requests an interstitial at every third one.
 */
#include "ads/online_match_results_ad_controller.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"

namespace ads {

void Online_MatchResults_AdController::OnlineResultsShown() {
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  gm->numberOfOnlineMatchesPlayed += 1;
  if (gm->numberOfOnlineMatchesPlayed == 3) {
    LoadInterstitialAd();
    // Counts run 1, 2, 3 and back to 0, whether or not the load succeeds.
    gm->numberOfOnlineMatchesPlayed = 0;
  }
}

void Online_MatchResults_AdController::ShowStarted() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopAllSound();
}

}  // namespace ads
