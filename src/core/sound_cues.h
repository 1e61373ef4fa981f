#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Every sound the game can play, in one place: the audio manager builds its
// sources from it, the relays and screens draw their cues from its named
// ranges, and the window client makes one clip for each of its rows. Header
// only, so the client's sound library reads it without the game.

namespace core {

// A run of effect-table indices that sound alike; a cue of the run is drawn
// uniformly, both ends included.
struct CueRange {
  int first = 0;
  int last = -1;
  constexpr int Count() const { return last - first + 1; }
  constexpr bool Contains(int i) const { return i >= first && i <= last; }
};

enum class SoundKind { kEffect, kAmbience, kMusic };

// The rows of the effect table, in table order.
enum class Cue {
  kBodyFall,
  kRunHard,
  kWalkHard,
  kClash,
  kSwoosh,
  kHitBody,
  kDrawSword,
  kCrowdArena,
  kCrowdReaction,
  kWinningCrowd,
  kMasterWrong,
  kMasterGood,
  kUnplayed44,
  kWalkSoft,
  kRunSoft,
  kUnplayed57,
  kInstruction,
  kWoods,
  kDocks,
  kDojo,
  kQuestPanel,
  kQuestPoint,
};

struct EffectRow {
  Cue cue;
  CueRange range;
  SoundKind kind;
  bool loop;
  float seconds;  // nominal length: the headless game ends a one-shot by it
  // When set, the entries are also named sources, "<name>01" upwards: the
  // arena starts these loops through the table and the exit paths stop them
  // by name, so each entry and its named source must be one source.
  const char* sourceName;
};

inline constexpr EffectRow kEffectTable[] = {
    {Cue::kBodyFall, {0, 4}, SoundKind::kEffect, false, 0.8f, nullptr},
    {Cue::kRunHard, {5, 9}, SoundKind::kEffect, false, 0.25f, nullptr},
    {Cue::kWalkHard, {10, 13}, SoundKind::kEffect, false, 0.25f, nullptr},
    {Cue::kClash, {14, 18}, SoundKind::kEffect, false, 0.9f, nullptr},
    {Cue::kSwoosh, {19, 21}, SoundKind::kEffect, false, 0.35f, nullptr},
    {Cue::kHitBody, {22, 26}, SoundKind::kEffect, false, 0.5f, nullptr},
    {Cue::kDrawSword, {27, 28}, SoundKind::kEffect, false, 0.7f, nullptr},
    {Cue::kCrowdArena, {29, 31}, SoundKind::kAmbience, true, 12.f, "murmer"},
    {Cue::kCrowdReaction, {32, 36}, SoundKind::kEffect, false, 1.5f, nullptr},
    {Cue::kWinningCrowd, {37, 39}, SoundKind::kAmbience, false, 4.f, "winCrowd"},
    {Cue::kMasterWrong, {40, 41}, SoundKind::kEffect, false, 1.2f, nullptr},
    {Cue::kMasterGood, {42, 43}, SoundKind::kEffect, false, 1.2f, nullptr},
    {Cue::kUnplayed44, {44, 44}, SoundKind::kEffect, false, 0.3f, nullptr},
    {Cue::kWalkSoft, {45, 53}, SoundKind::kEffect, false, 0.3f, nullptr},
    {Cue::kRunSoft, {54, 56}, SoundKind::kEffect, false, 0.3f, nullptr},
    {Cue::kUnplayed57, {57, 58}, SoundKind::kEffect, false, 1.5f, nullptr},
    {Cue::kInstruction, {59, 59}, SoundKind::kEffect, false, 1.5f, nullptr},
    {Cue::kWoods, {60, 62}, SoundKind::kAmbience, true, 12.f, "forestAmbience"},
    {Cue::kDocks, {63, 65}, SoundKind::kAmbience, true, 12.f, "harborAmbience"},
    {Cue::kDojo, {66, 68}, SoundKind::kAmbience, true, 12.f, "dojoAmbience"},
    {Cue::kQuestPanel, {69, 71}, SoundKind::kEffect, false, 0.4f, nullptr},
    {Cue::kQuestPoint, {72, 72}, SoundKind::kEffect, false, 0.4f, nullptr},
};

inline constexpr int kEffectCount = 73;

constexpr const EffectRow& RowOf(Cue cue) { return kEffectTable[static_cast<std::size_t>(cue)]; }
constexpr CueRange RangeOf(Cue cue) { return RowOf(cue).range; }

// The row an index belongs to; every index 0..kEffectCount-1 has one.
constexpr const EffectRow& RowAt(int index) {
  for (const EffectRow& row : kEffectTable) {
    if (row.range.Contains(index)) return row;
  }
  return kEffectTable[0];
}

constexpr bool EffectTableIsWhole() {
  int next = 0;
  std::size_t i = 0;
  for (const EffectRow& row : kEffectTable) {
    if (static_cast<std::size_t>(row.cue) != i++ || row.range.first != next || row.range.Count() < 1) return false;
    next = row.range.last + 1;
  }
  return next == kEffectCount;
}
static_assert(EffectTableIsWhole(), "the rows follow the Cue order and cover the table once, without gaps");

// Sources played by name only, never through the effect table.
enum class Track {
  kMainMenuMusic,
  kCountdownMusic,
  kMapMusicBase,
  kMapMusicDrums,
  kMapMusicBattleDrums,
  kBossMusic,
};

// The component that holds a track's source.
enum class Holder { kAudioManager, kQuestMusic };

struct TrackRow {
  Track track;
  const char* name;  // the holder's field and the clip's id
  Holder holder;
  bool loop;
  // The length: the headless game steps the source by it and the client
  // synthesises the track to it.
  float seconds;
};

inline constexpr TrackRow kTracks[] = {
    {Track::kMainMenuMusic, "mainMenuMusic", Holder::kAudioManager, true, 24.f},
    {Track::kCountdownMusic, "countdownMusic", Holder::kAudioManager, false, 9.8f},
    {Track::kMapMusicBase, "mapMusicBaseSource", Holder::kQuestMusic, true, 19.2f},
    {Track::kMapMusicDrums, "mapMusicDrumsSource", Holder::kQuestMusic, true, 19.2f},
    {Track::kMapMusicBattleDrums, "mapMusicBattleDrumsSource", Holder::kQuestMusic, true, 19.2f},
    {Track::kBossMusic, "bossMusicSource", Holder::kQuestMusic, true, 16.f},
};

constexpr const TrackRow& RowOf(Track track) { return kTracks[static_cast<std::size_t>(track)]; }

constexpr bool TracksFollowTheirOrder() {
  std::size_t i = 0;
  for (const TrackRow& row : kTracks) {
    if (static_cast<std::size_t>(row.track) != i++) return false;
  }
  return true;
}
static_assert(TracksFollowTheirOrder(), "kTracks follows the Track order");

inline std::string Numbered(const char* prefix, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

// The id of an effect entry: "sfx00" .. "sfx72".
inline std::string EffectId(int index) { return Numbered("sfx", index); }

// The id of an effect entry's own source: the named one where the row has a
// name ("murmer01" for 29), else the entry's id.
inline std::string SourceId(int index) {
  const EffectRow& row = RowAt(index);
  return row.sourceName ? Numbered(row.sourceName, index - row.range.first + 1) : EffectId(index);
}

}  // namespace core
