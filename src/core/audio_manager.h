#pragma once

#include <vector>

#include "core/sound_cues.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"

namespace platform {
class Engine;
}

namespace core {

// The persistent owner of every sound source: both musics, the crowd and
// ambience loops and the indexed effect table played by index.
class AudioManager : public platform::Behaviour<AudioManager> {
 public:
  static constexpr const char* kTypeName = "AudioManager";

  static inline platform::PerEngine<AudioManager> instance;

  void Awake() override;

  // Stops the table source at that index and plays it from the start.
  void PlaySFX(int sfxToPlay);
  // A random pitch in [0.8, 1.2] that stays on the source, then PlaySFX.
  void PlaySFXAdjusted(int sfxToAdjust);
  // The 17 named sources; the effect table is not touched.
  void StopAllSound();
  void PlayMainMenuMusic();
  void StopMainMenuMusic();
  void PlayCountdownMusic();

  // What the exit paths stop: the three murmurs and three winning crowds...
  void StopCrowdSources();
  // ...and the docks, woods and dojo ambiences.
  void StopAmbienceSources();

  // The player's levels, 0-1, kept in the stored settings under these keys.
  // The window's mixer scales every source by its group's level (none when
  // muted); they start from the store when the first manager wakes.
  static constexpr const char* kMusicVolumeKey = "musicVolume";
  static constexpr const char* kEffectsVolumeKey = "effectsVolume";
  static constexpr const char* kMutedKey = "muted";
  void SetLevels(float music, float effects, bool mute);
  // Reads them from the store: a missing one is full volume (not muted), a
  // damaged one too, with a log line.
  void LoadLevels();

  static void Bind(platform::Binder<AudioManager>& b);

  float musicVolume = 1;
  float effectsVolume = 1;
  bool muted = false;

  using Source = platform::Ref<platform::AudioSource>;
  Source mainMenuMusic, countdownMusic;
  Source murmer01, murmer02, murmer03;
  Source winCrowd01, winCrowd02, winCrowd03;
  Source harborAmbience01, harborAmbience02, harborAmbience03;
  Source forestAmbience01, forestAmbience02, forestAmbience03;
  Source dojoAmbience01, dojoAmbience02, dojoAmbience03;
  std::vector<Source> sfx;

 private:
  static void StopAll(std::initializer_list<Source*> sources);
};

// Places the audio manager's object with all its sources, as a scene that
// needs one does, from the cue table. Table entries that start the crowd and
// ambience loops are the named sources themselves, so the exit paths' stops
// silence them.
AudioManager& PlaceAudioManager(platform::Engine& engine);

}  // namespace core
