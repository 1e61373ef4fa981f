#include "ads/mode_select_ads_initializer.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "menus/mode_select.h"
#include "platform/engine/engine.h"

namespace ads {

void ModeSelect_AdsInitializer::Awake() { InitializeAds(); }

void ModeSelect_AdsInitializer::ShowStarted() {
  engine().SetTimeScale(0);
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    if (auto* music = audio->mainMenuMusic.get()) music->Pause();
  }
}

void ModeSelect_AdsInitializer::ShowCompleted() {
  // Time first: the screen's swipe runs on scaled time.
  engine().SetTimeScale(1);
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    if (auto* music = audio->mainMenuMusic.get()) music->Play();
  }
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->adPlayed = true;
  if (auto* screen = modeSelect.get()) screen->OnlineButton();
}

void ModeSelect_AdsInitializer::LoadFailed() { GoOnWithoutAd(false); }

void ModeSelect_AdsInitializer::ShowFailed(bool afterStart) { GoOnWithoutAd(afterStart); }

void ModeSelect_AdsInitializer::GoOnWithoutAd(bool afterStart) {
  // `adPlayed` stays false: the ad never played, so the next entry tries again.
  if (afterStart) {
    engine().SetTimeScale(1);
    if (auto* audio = core::AudioManager::instance.get(engine())) {
      if (auto* music = audio->mainMenuMusic.get()) music->Play();
    }
  }
  if (auto* screen = modeSelect.get()) screen->OnlineButton();
}

}  // namespace ads
