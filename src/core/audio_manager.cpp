/*
 * Owns the game's effect, crowd and ambience sources and two music tracks, and keeps the player's
 * sound levels. PlaceAudioManager builds one child object per source from the cue table, and the
 * play and stop methods then reach them by index or by named field. The crowd and ambience loops
 * are reachable both ways, because the field and the table slot refer to the same source. Levels
 * are read from the stored settings on waking and written back by SetLevels.
 */
#include "core/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"

namespace core {

void AudioManager::Awake() {
  // Only the manager that claims the engine's slot lives on. A later one destroys its whole
  // object, child sources included, and returns before it reads the levels.
  if (!instance.Claim(*this)) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  LoadLevels();
}

namespace {

// A stored level that is no number in 0-1 (a hand-edited or damaged file)
// falls back to full volume, and says so.
float StoredLevel(platform::Engine& engine, const char* key) {
  // A stored 0.5 is returned as it is; 1.5 is logged and replaced by 1. The store itself is not
  // corrected, so the message comes back at each load until SetLevels writes a new value.
  platform::StoredSettings& store = engine.settings();
  if (!store.HasKey(key)) return 1;
  const float v = store.GetFloat(key);
  // A whole number there (GetInt reads only those) is no level either.
  if (store.GetInt(key) == 0 && std::isfinite(v) && v >= 0 && v <= 1) return v;
  engine.Log(std::string("Stored ") + key + " is not a level from 0 to 1; using 1");
  return 1;
}

}  // namespace

void AudioManager::LoadLevels() {
  musicVolume = StoredLevel(engine(), kMusicVolumeKey);
  effectsVolume = StoredLevel(engine(), kEffectsVolumeKey);
  const int mute = engine().settings().GetInt(kMutedKey);
  // Any other number, such as 2, is logged and counts as not muted.
  if (mute != 0 && mute != 1) engine().Log(std::string("Stored ") + kMutedKey + " is neither 0 nor 1; using 0");
  muted = mute == 1;
}

void AudioManager::SetLevels(float music, float effects, bool mute) {
  // Clamped before being stored: a level of 1.4 is kept as 1, where StoredLevel would refuse the
  // raw value at the next load.
  musicVolume = std::clamp(music, 0.f, 1.f);
  effectsVolume = std::clamp(effects, 0.f, 1.f);
  muted = mute;
  platform::StoredSettings& store = engine().settings();
  store.SetFloat(kMusicVolumeKey, musicVolume);
  store.SetFloat(kEffectsVolumeKey, effectsVolume);
  store.SetInt(kMutedKey, muted ? 1 : 0);
}

void AudioManager::PlaySFX(int sfxToPlay) {
  // An index outside the table, or an empty slot, is silently ignored.
  if (sfxToPlay < 0 || sfxToPlay >= static_cast<int>(sfx.size())) return;
  if (auto* s = sfx[static_cast<std::size_t>(sfxToPlay)].get()) {
    s->Stop();
    s->Play();
  }
}

void AudioManager::PlaySFXAdjusted(int sfxToAdjust) {
  if (sfxToAdjust < 0 || sfxToAdjust >= static_cast<int>(sfx.size())) return;
  // The pitch is set before PlaySFX starts the source. A bad index or an empty slot draws no
  // random number, so it leaves the engine's random sequence as it was.
  if (auto* s = sfx[static_cast<std::size_t>(sfxToAdjust)].get()) s->pitch = engine().random().Value(0.8f, 1.2f);
  PlaySFX(sfxToAdjust);
}

// Takes pointers to the references, so that each is resolved at the time of the call; an empty one
// is skipped.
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
  // One-shot effects that exist only in the table, such as footsteps, are not stopped here.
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
      .Op("PlayCountdownMusic", &AudioManager::PlayCountdownMusic)
      .Field("musicVolume", &AudioManager::musicVolume)
      .Field("effectsVolume", &AudioManager::effectsVolume)
      .Field("muted", &AudioManager::muted);
}

namespace {

using Field = AudioManager::Source AudioManager::*;

// The manager's fields for the rows of the cue table it holds.
struct TrackField {
  Track track;
  Field field;
};
constexpr TrackField kTrackFields[] = {
    {Track::kMainMenuMusic, &AudioManager::mainMenuMusic},
    {Track::kCountdownMusic, &AudioManager::countdownMusic},
};

struct FamilyField {
  Cue cue;
  // In the order of the cue's range: fields[0] holds the source of its first index.
  // PlaceAudioManager relies on this.
  Field fields[3];
};
constexpr FamilyField kFamilyFields[] = {
    {Cue::kCrowdArena, {&AudioManager::murmer01, &AudioManager::murmer02, &AudioManager::murmer03}},
    {Cue::kWinningCrowd, {&AudioManager::winCrowd01, &AudioManager::winCrowd02, &AudioManager::winCrowd03}},
    {Cue::kWoods, {&AudioManager::forestAmbience01, &AudioManager::forestAmbience02, &AudioManager::forestAmbience03}},
    {Cue::kDocks, {&AudioManager::harborAmbience01, &AudioManager::harborAmbience02, &AudioManager::harborAmbience03}},
    {Cue::kDojo, {&AudioManager::dojoAmbience01, &AudioManager::dojoAmbience02, &AudioManager::dojoAmbience03}},
};

// Every named row of the table held here has its fields, one per entry.
constexpr bool HoldsEveryNamedRow() {
  for (const EffectRow& row : kEffectTable) {
    if (!row.sourceName) continue;
    int found = 0;
    // A match counts only if the range has exactly three entries, since PlaceAudioManager indexes
    // `fields` by the offset in the range and a longer range would run past its end. A missing or
    // doubled family makes `found` 0 or 2, and the build stops.
    for (const FamilyField& f : kFamilyFields) found += f.cue == row.cue && row.range.Count() == 3;
    if (found != 1) return false;
  }
  for (const TrackRow& row : kTracks) {
    // Tracks of another holder need no field here.
    if (row.holder != Holder::kAudioManager) continue;
    int found = 0;
    for (const TrackField& t : kTrackFields) found += t.track == row.track;
    if (found != 1) return false;
  }
  return true;
}
static_assert(HoldsEveryNamedRow(), "a named row of the cue table without its field here");

platform::AudioSource& AddSource(platform::Engine& engine, platform::GameObject& parent, const std::string& id,
                                 float seconds, bool loop) {
  auto& child = engine.CreateObject(id, &parent);
  return child.AddComponent<platform::AudioSource>(id, seconds, loop);
}

}  // namespace

AudioManager& PlaceAudioManager(platform::Engine& engine) {
  auto& object = engine.CreateObject("AudioManager");
  auto& manager = object.AddComponent<AudioManager>();
  // The slots must exist before the loops below write to them by index.
  manager.sfx.resize(kEffectCount);
  for (const TrackField& t : kTrackFields) {
    const TrackRow& row = RowOf(t.track);
    manager.*(t.field) = &AddSource(engine, object, row.name, row.seconds, row.loop);
    (manager.*(t.field))->music = true;
  }
  // Named loops first, as the table's entries are those same sources.
  for (const FamilyField& f : kFamilyFields) {
    const EffectRow& row = RowOf(f.cue);
    for (int i = row.range.first; i <= row.range.last; ++i) {
      auto& src = AddSource(engine, object, SourceId(i), row.seconds, row.loop);
      // For the crowd of the arena, range 29-31, index 30 gives fields[1], so murmer02 and sfx[30]
      // become one source, with the id "murmer02".
      manager.*(f.fields[i - row.range.first]) = &src;
      manager.sfx[static_cast<std::size_t>(i)] = &src;
    }
  }
  for (int i = 0; i < kEffectCount; ++i) {
    // The five families have filled 15 of the 73 slots. Skipping them keeps the shared sources in
    // place; a new one here would leave the named field pointing at a source the table no longer
    // plays.
    if (manager.sfx[static_cast<std::size_t>(i)]) continue;
    const EffectRow& row = RowAt(i);
    manager.sfx[static_cast<std::size_t>(i)] = &AddSource(engine, object, EffectId(i), row.seconds, row.loop);
  }
  return manager;
}

}  // namespace core
