/*
 * Builds the recipe list by joining the game's cue and track rows to the functions that can render
 * them. Two constant tables pair a cue or track with a function of rate and variant, and SoundOf
 * searches them. CueTable walks the effect rows twice, first those without a source name and then
 * those with one, with the audio manager's tracks between the passes and the other tracks at the
 * end. Nothing is rendered here; a recipe only carries the function pointer and its arguments.
 */
#include "client/sound/cue_table.h"

#include "client/sound/air_cues.h"
#include "client/sound/ambience_cues.h"
#include "client/sound/crowd_cues.h"
#include "client/sound/impact_cues.h"
#include "client/sound/metal_cues.h"
#include "client/sound/music_tracks.h"
#include "client/sound/voice_cues.h"
#include "core/sound_cues.h"

namespace sound {
namespace {

// The tables need one signature, (rate, variant), so these small adapters fix the running flag or
// drop a variant the generator doesn't take.
Canvas RunHard(int rate, int v) { return FootstepHard(rate, v, true); }
Canvas WalkHard(int rate, int v) { return FootstepHard(rate, v, false); }
Canvas RunSoft(int rate, int v) { return FootstepSoft(rate, v, true); }
Canvas WalkSoft(int rate, int v) { return FootstepSoft(rate, v, false); }
Canvas Bell(int rate, int) { return InstructionBell(rate); }
Canvas Point(int rate, int) { return QuestPoint(rate); }
Canvas Menu(int rate, int) { return MainMenuMusic(rate); }
Canvas Countdown(int rate, int) { return CountdownMusic(rate); }
Canvas MapBase(int rate, int) { return MapMusicBase(rate); }
Canvas MapDrums(int rate, int) { return MapMusicDrums(rate); }
Canvas MapBattle(int rate, int) { return MapMusicBattleDrums(rate); }
Canvas Boss(int rate, int) { return BossMusic(rate); }

using core::Cue;
using core::Track;

ClipKind KindOf(core::SoundKind k) {
  switch (k) {
    case core::SoundKind::kEffect:
      return ClipKind::kEffect;
    case core::SoundKind::kAmbience:
      return ClipKind::kAmbience;
    case core::SoundKind::kMusic:
      return ClipKind::kMusic;
  }
  // Reached only by a value outside the enumerators; it is then treated as an effect.
  return ClipKind::kEffect;
}

// How each row of the game's cue table sounds. The variant of an entry is
// its place in its row, from `variantBase`.
struct EffectSound {
  Cue cue;
  Canvas (*make)(int, int);
  // Lets rows share a generator without sounding alike: both QuietTone rows have a base of their
  // own, 0 and 1.
  int variantBase;
};
// The order here has no effect on the result, since CueTable follows the order of the game's rows.
// If a cue were listed twice, the first entry would win.
constexpr EffectSound kEffectSounds[] = {
    {Cue::kBodyFall, BodyFall, 0},         {Cue::kRunHard, RunHard, 0},         {Cue::kWalkHard, WalkHard, 0},
    {Cue::kClash, SwordClash, 0},          {Cue::kSwoosh, SwordSwoosh, 0},      {Cue::kHitBody, BladeHit, 0},
    {Cue::kDrawSword, SwordDraw, 0},       {Cue::kCrowdArena, CrowdMurmur, 0},  {Cue::kCrowdReaction, CrowdReaction, 0},
    {Cue::kWinningCrowd, WinningCrowd, 0}, {Cue::kMasterWrong, MasterWrong, 0}, {Cue::kMasterGood, MasterGood, 0},
    {Cue::kUnplayed44, QuietTone, 0},      {Cue::kWalkSoft, WalkSoft, 0},       {Cue::kRunSoft, RunSoft, 0},
    {Cue::kUnplayed57, QuietTone, 1},      {Cue::kInstruction, Bell, 0},        {Cue::kWoods, WoodsAmbience, 0},
    {Cue::kDocks, DocksAmbience, 0},       {Cue::kDojo, DojoAmbience, 0},       {Cue::kQuestPanel, QuestPanel, 0},
    {Cue::kQuestPoint, Point, 0},
};

// Tracks have no variant base; AddTracks gives them variant 0.
struct TrackSound {
  Track track;
  Canvas (*make)(int, int);
};
constexpr TrackSound kTrackSounds[] = {
    {Track::kMainMenuMusic, Menu},     {Track::kCountdownMusic, Countdown},      {Track::kMapMusicBase, MapBase},
    {Track::kMapMusicDrums, MapDrums}, {Track::kMapMusicBattleDrums, MapBattle}, {Track::kBossMusic, Boss},
};

// Returns null for a cue with no entry, which callers must test. Otherwise the pointer refers to
// the constant table and stays valid for the whole run.
const EffectSound* SoundOf(Cue cue) {
  for (const EffectSound& s : kEffectSounds) {
    if (s.cue == cue) return &s;
  }
  return nullptr;
}

const TrackSound* SoundOf(Track track) {
  for (const TrackSound& s : kTrackSounds) {
    if (s.track == track) return &s;
  }
  return nullptr;
}

void AddTracks(std::vector<Recipe>& table, bool heldByAudioManager) {
  for (const core::TrackRow& row : core::kTracks) {
    // The flag splits the rows into two sets that don't overlap, so calling once with true and
    // once with false adds each track that has a sound exactly once.
    if ((row.holder == core::Holder::kAudioManager) != heldByAudioManager) continue;
    if (const TrackSound* s = SoundOf(row.track))
      table.push_back({row.name, ClipKind::kMusic, row.loop, s->make, 0, {}});
  }
}

}  // namespace

// A row without a sound here is left out, and the catalogue test names it.
std::vector<Recipe> CueTable() {
  std::vector<Recipe> table;
  // The short effect cues first...
  for (const core::EffectRow& row : core::kEffectTable) {
    const EffectSound* s = SoundOf(row.cue);
    if (row.sourceName || !s) continue;
    // The range includes its last index. A row covering 10 to 12 with base 0 yields variants 0, 1
    // and 2; with base 1 it yields 1, 2 and 3.
    for (int i = row.range.first; i <= row.range.last; ++i) {
      table.push_back({EffectId(i), KindOf(row.kind), row.loop, s->make, s->variantBase + i - row.range.first, {}});
    }
  }
  // ...then the menus' and arena's music, the crowd and ambience loops, with
  // their effect entries as aliases, and the rest of the music.
  AddTracks(table, true);
  for (const core::EffectRow& row : core::kEffectTable) {
    const EffectSound* s = SoundOf(row.cue);
    if (!row.sourceName || !s) continue;
    for (int i = row.range.first; i <= row.range.last; ++i) {
      const std::string named = core::SourceId(i);
      table.push_back({named, KindOf(row.kind), row.loop, s->make, s->variantBase + i - row.range.first, {}});
      // The alias has no generator of its own and points at the recipe pushed just before it, so a
      // reader going through the list in order meets the target first. Kind and loop are repeated
      // to match that target.
      table.push_back({EffectId(i), KindOf(row.kind), row.loop, nullptr, 0, named});
    }
  }
  AddTracks(table, false);
  return table;
}

}  // namespace sound
