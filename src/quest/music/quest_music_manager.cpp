/*
 * Runs the quest's music as three looping layers plus a boss track. Start sets the layers going
 * together with the battle drums silent, and the drum fades then change volumes only, so the
 * layers keep running side by side. The boss and map cuts stop and restart sources instead. A
 * source that is not set is skipped.
 */
#include "quest/music/quest_music_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace quest {

platform::Routine FadeRoutine(platform::Ref<platform::AudioSource> source, float duration, float target) {
  platform::AudioSource* s = source.get();
  if (!s) co_return;
  platform::Engine& engine = s->engine();
  // Starting from the present volume lets a fade begin halfway without a jump.
  const float start = s->volume;
  const double startTime = engine.time();
  while (true) {
    // The source may go away while the routine is suspended, so the pointer is fetched again after
    // each frame.
    if (!(s = source.get())) co_return;
    const double elapsed = engine.time() - startTime;
    // From 0.2 to 1 over 2 s, the volume at 0.5 s is 0.2 + 0.8 * 0.25 = 0.4. A duration of 0 fails
    // this test at once, so the division by it is not used.
    if (engine.time() < startTime + duration) {
      s->volume = start + (target - start) * static_cast<float>(elapsed / duration);
      co_await platform::NextFrame{};
    } else {
      s->volume = target;
      co_return;
    }
  }
}

void QuestMusicManager::Awake() { instance.Set(*this); }

void QuestMusicManager::Start() {
  if (auto* base = mapMusicBaseSource.get()) {
    base->loop = true;
    base->Play();
  }
  if (auto* drums = mapMusicDrumsSource.get()) {
    drums->loop = true;
    drums->Play();
  }
  if (auto* battle = mapMusicBattleDrumsSource.get()) {
    battle->loop = true;
    // Silent but playing, so a later fade-in joins the running layers rather than starting from
    // its beginning.
    battle->volume = 0;
    battle->Play();
  }
}

void QuestMusicManager::Fade(platform::AudioSource* source, float duration, float target) {
  if (source) StartCoroutine(FadeRoutine(source, duration, target));
}

void QuestMusicManager::FadeIn(platform::AudioSource* source, float duration) { Fade(source, duration, 1); }

void QuestMusicManager::FadeOut(platform::AudioSource* source, float duration) { Fade(source, duration, 0); }

void QuestMusicManager::FadeInMapDrums() {
  FadeIn(mapMusicDrumsSource.get(), fadeDuration);
  FadeOut(mapMusicBattleDrumsSource.get(), fadeDuration);
}

void QuestMusicManager::FadeInBattleDrums() {
  FadeIn(mapMusicBattleDrumsSource.get(), fadeDuration);
  FadeOut(mapMusicDrumsSource.get(), fadeDuration);
}

void QuestMusicManager::CutToBossMusic() {
  for (auto* s : {mapMusicBaseSource.get(), mapMusicDrumsSource.get(), mapMusicBattleDrumsSource.get()}) {
    if (s) s->Stop();
  }
  if (auto* boss = bossMusicSource.get()) boss->Play();
}

void QuestMusicManager::CutToMapMusic() {
  if (auto* boss = bossMusicSource.get()) boss->Stop();
  if (auto* base = mapMusicBaseSource.get()) base->Play();
  if (auto* drums = mapMusicDrumsSource.get()) drums->Play();
  if (auto* battle = mapMusicBattleDrumsSource.get()) {
    // Clears any volume left from an earlier battle, as in Start.
    battle->volume = 0;
    battle->Play();
  }
}

void QuestMusicManager::StopAllMusic() {
  for (auto* s :
       {mapMusicBaseSource.get(), mapMusicDrumsSource.get(), mapMusicBattleDrumsSource.get(), bossMusicSource.get()}) {
    if (s) s->Stop();
  }
}

void QuestMusicManager::Bind(platform::Binder<QuestMusicManager>& b) {
  b.Op("FadeInMapDrums", &QuestMusicManager::FadeInMapDrums)
      .Op("FadeInBattleDrums", &QuestMusicManager::FadeInBattleDrums)
      .Op("CutToBossMusic", &QuestMusicManager::CutToBossMusic)
      .Op("CutToMapMusic", &QuestMusicManager::CutToMapMusic)
      .Op("StopAllMusic", &QuestMusicManager::StopAllMusic);
  b.Field("fadeDuration", &QuestMusicManager::fadeDuration);
}

}  // namespace quest
