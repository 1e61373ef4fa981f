#pragma once

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {
class AudioSource;
}

namespace quest {

// The quest's layered music: base, drums and battle drums loop together from
// the first frame; the drum layers cross-fade for a battle, the boss track
// replaces them all for a boss. Fades follow game time, so a frozen battle
// holds them.
class QuestMusicManager : public platform::Behaviour<QuestMusicManager> {
 public:
  static constexpr const char* kTypeName = "QuestMusicManager";

  static inline platform::PerEngine<QuestMusicManager> instance;

  void Awake() override;
  void Start() override;

  void FadeInMapDrums();
  void FadeInBattleDrums();
  void CutToBossMusic();
  void CutToMapMusic();
  void StopAllMusic();
  void FadeIn(platform::AudioSource* source, float duration);
  void FadeOut(platform::AudioSource* source, float duration);

  static void Bind(platform::Binder<QuestMusicManager>& b);

  float fadeDuration = 1;
  platform::Ref<platform::AudioSource> mapMusicBaseSource, mapMusicDrumsSource, mapMusicBattleDrumsSource,
      bossMusicSource;

 private:
  void Fade(platform::AudioSource* source, float duration, float target);
};

// One fade, a frame at a time, on game time from its first step.
platform::Routine FadeRoutine(platform::Ref<platform::AudioSource> source, float duration, float target);

}  // namespace quest
