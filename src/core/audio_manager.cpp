#include "core/audio_manager.h"

#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace core {

void AudioManager::Awake() {
  if (!instance.Claim(*this)) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
}

void AudioManager::PlaySFX(int sfxToPlay) {
  if (sfxToPlay < 0 || sfxToPlay >= static_cast<int>(sfx.size())) return;
  if (auto* s = sfx[static_cast<std::size_t>(sfxToPlay)].get()) {
    s->Stop();
    s->Play();
  }
}

void AudioManager::PlaySFXAdjusted(int sfxToAdjust) {
  if (sfxToAdjust < 0 || sfxToAdjust >= static_cast<int>(sfx.size())) return;
  if (auto* s = sfx[static_cast<std::size_t>(sfxToAdjust)].get()) s->pitch = engine().random().Value(0.8f, 1.2f);
  PlaySFX(sfxToAdjust);
}

void AudioManager::StopAll(std::initializer_list<Source*> sources) {
  for (Source* s : sources) {
    if (auto* src = s->get()) src->Stop();
  }
}

void AudioManager::StopCrowdSources() {
  StopAll({&murmer01, &murmer02, &murmer03, &winCrowd01, &winCrowd02, &winCrowd03});
}

void AudioManager::StopAmbienceSources() {
  StopAll({&harborAmbience01, &harborAmbience02, &harborAmbience03, &forestAmbience01, &forestAmbience02,
           &forestAmbience03, &dojoAmbience01, &dojoAmbience02, &dojoAmbience03});
}

void AudioManager::StopAllSound() {
  StopAll({&mainMenuMusic, &countdownMusic});
  StopCrowdSources();
  StopAmbienceSources();
}

void AudioManager::PlayMainMenuMusic() {
  if (auto* s = mainMenuMusic.get()) s->Play();
}

void AudioManager::StopMainMenuMusic() {
  if (auto* s = mainMenuMusic.get()) s->Stop();
}

void AudioManager::PlayCountdownMusic() {
  if (auto* s = countdownMusic.get()) s->Play();
}

void AudioManager::Bind(platform::Binder<AudioManager>& b) {
  b.Op("StopAllSound", &AudioManager::StopAllSound)
      .Op("PlayMainMenuMusic", &AudioManager::PlayMainMenuMusic)
      .Op("StopMainMenuMusic", &AudioManager::StopMainMenuMusic)
      .Op("PlayCountdownMusic", &AudioManager::PlayCountdownMusic);
}

namespace {

struct Named {
  const char* name;
  AudioManager::Source AudioManager::*field;
  float seconds;
  bool loop;
  int tableIndex;  // the effect-table entry that starts it, or -1
};

// Nominal lengths: the headless game uses them to know when a one-shot ends;
// the window client plays the synthesised sound of the same id.
float EffectSeconds(int i) {
  if (i <= 4) return 0.8f;    // body falls
  if (i <= 13) return 0.25f;  // footsteps
  if (i <= 18) return 0.9f;   // clashes
  if (i <= 21) return 0.35f;  // swooshes
  if (i <= 26) return 0.5f;   // hits
  if (i <= 28) return 0.7f;   // sword draws
  if (i <= 36) return 1.5f;   // crowd reactions (29-31 are loops, set below)
  if (i <= 39) return 4.0f;   // winning crowds
  if (i <= 43) return 1.2f;   // the master's voices
  if (i <= 56) return 0.3f;   // soft footsteps (and 44)
  if (i <= 59) return 1.5f;   // instruction cue (and 57-58)
  if (i <= 68) return 12.0f;  // ambiences (loops)
  return 0.4f;                // quest panel and point cues
}

}  // namespace

AudioManager& PlaceAudioManager(platform::Engine& engine) {
  auto& object = engine.CreateObject("AudioManager");
  auto& manager = object.AddComponent<AudioManager>();
  const Named named[] = {
      {"mainMenuMusic", &AudioManager::mainMenuMusic, 48.f, true, -1},
      {"countdownMusic", &AudioManager::countdownMusic, 9.f, false, -1},
      {"murmer01", &AudioManager::murmer01, 12.f, true, 29},
      {"murmer02", &AudioManager::murmer02, 12.f, true, 30},
      {"murmer03", &AudioManager::murmer03, 12.f, true, 31},
      {"winCrowd01", &AudioManager::winCrowd01, 4.f, false, 37},
      {"winCrowd02", &AudioManager::winCrowd02, 4.f, false, 38},
      {"winCrowd03", &AudioManager::winCrowd03, 4.f, false, 39},
      {"forestAmbience01", &AudioManager::forestAmbience01, 12.f, true, 60},
      {"forestAmbience02", &AudioManager::forestAmbience02, 12.f, true, 61},
      {"forestAmbience03", &AudioManager::forestAmbience03, 12.f, true, 62},
      {"harborAmbience01", &AudioManager::harborAmbience01, 12.f, true, 63},
      {"harborAmbience02", &AudioManager::harborAmbience02, 12.f, true, 64},
      {"harborAmbience03", &AudioManager::harborAmbience03, 12.f, true, 65},
      {"dojoAmbience01", &AudioManager::dojoAmbience01, 12.f, true, 66},
      {"dojoAmbience02", &AudioManager::dojoAmbience02, 12.f, true, 67},
      {"dojoAmbience03", &AudioManager::dojoAmbience03, 12.f, true, 68},
  };
  manager.sfx.resize(AudioManager::kEffectCount);
  for (const auto& n : named) {
    auto& child = engine.CreateObject(n.name, &object);
    auto& src = child.AddComponent<platform::AudioSource>(n.name, n.seconds, n.loop);
    manager.*(n.field) = &src;
    if (n.tableIndex >= 0) manager.sfx[static_cast<std::size_t>(n.tableIndex)] = &src;
  }
  for (int i = 0; i < AudioManager::kEffectCount; ++i) {
    if (manager.sfx[static_cast<std::size_t>(i)]) continue;
    char id[8];
    std::snprintf(id, sizeof id, "sfx%02d", i);
    auto& child = engine.CreateObject(id, &object);
    manager.sfx[static_cast<std::size_t>(i)] = &child.AddComponent<platform::AudioSource>(id, EffectSeconds(i), false);
  }
  return manager;
}

}  // namespace core
