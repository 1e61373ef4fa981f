/*
 * Starts the ad service when the screen wakes and sends the player on through GoOn() after a
 * completed show, a failed load or a failed show.
 */
#include "ads/mode_select_ads_initializer.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"

namespace ads {

void ModeSelect_AdsInitializer::Awake() { InitializeAds(); }

void ModeSelect_AdsInitializer::ShowStarted() { PauseMenuMusic(); }

void ModeSelect_AdsInitializer::ShowCompleted() {
  PlayMenuMusic();
  // Set before GoOn(), so the flag is in place when "OnlineButton" is called.
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->adPlayed = true;
  GoOn();
}

void ModeSelect_AdsInitializer::LoadFailed() { GoOnWithoutAd(false); }

void ModeSelect_AdsInitializer::ShowFailed(bool afterStart) { GoOnWithoutAd(afterStart); }

void ModeSelect_AdsInitializer::GoOnWithoutAd(bool afterStart) {
  // `adPlayed` stays false: the ad never played, so the next entry tries again.
  if (afterStart) PlayMenuMusic();
  GoOn();
}

void ModeSelect_AdsInitializer::GoOn() {
  if (auto* target = screen.get()) engine().Call(*target, "OnlineButton");
}

}  // namespace ads
