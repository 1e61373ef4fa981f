#include "client/sound/cue_table.h"

#include <cstdio>

#include "client/sound/air_cues.h"
#include "client/sound/ambience_cues.h"
#include "client/sound/crowd_cues.h"
#include "client/sound/impact_cues.h"
#include "client/sound/metal_cues.h"
#include "client/sound/music_tracks.h"
#include "client/sound/voice_cues.h"

namespace sound {
namespace {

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

struct Range {
  int first;
  int last;
  Canvas (*make)(int, int);
  int variantBase;
};

// Effect entries made here; the loops among 29-68 are aliases added below.
constexpr Range kEffectRanges[] = {
    {0, 4, BodyFall, 0},      {5, 9, RunHard, 0},      {10, 13, WalkHard, 0},  {14, 18, SwordClash, 0},
    {19, 21, SwordSwoosh, 0}, {22, 26, BladeHit, 0},   {27, 28, SwordDraw, 0}, {32, 36, CrowdReaction, 0},
    {40, 41, MasterWrong, 0}, {42, 43, MasterGood, 0}, {44, 44, QuietTone, 0}, {45, 53, WalkSoft, 0},
    {54, 56, RunSoft, 0},     {57, 58, QuietTone, 1},  {59, 59, Bell, 0},      {69, 71, QuestPanel, 0},
    {72, 72, Point, 0},
};

struct Family {
  const char* prefix;
  int firstEffect;
  ClipKind kind;
  bool loop;
  Canvas (*make)(int, int);
};

constexpr Family kFamilies[] = {
    {"murmer", 29, ClipKind::kAmbience, true, CrowdMurmur},
    {"winCrowd", 37, ClipKind::kAmbience, false, WinningCrowd},
    {"forestAmbience", 60, ClipKind::kAmbience, true, WoodsAmbience},
    {"harborAmbience", 63, ClipKind::kAmbience, true, DocksAmbience},
    {"dojoAmbience", 66, ClipKind::kAmbience, true, DojoAmbience},
};

std::string Numbered(const char* prefix, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

}  // namespace

std::string EffectId(int index) { return Numbered("sfx", index); }

std::vector<Recipe> CueTable() {
  std::vector<Recipe> table;
  for (const Range& r : kEffectRanges) {
    for (int i = r.first; i <= r.last; ++i) {
      table.push_back({EffectId(i), ClipKind::kEffect, false, r.make, r.variantBase + i - r.first, {}});
    }
  }
  table.push_back({"mainMenuMusic", ClipKind::kMusic, true, Menu, 0, {}});
  table.push_back({"countdownMusic", ClipKind::kMusic, false, Countdown, 0, {}});
  for (const Family& f : kFamilies) {
    for (int v = 0; v < 3; ++v) {
      const std::string named = Numbered(f.prefix, v + 1);
      table.push_back({named, f.kind, f.loop, f.make, v, {}});
      table.push_back({EffectId(f.firstEffect + v), f.kind, f.loop, nullptr, 0, named});
    }
  }
  table.push_back({"mapMusicBaseSource", ClipKind::kMusic, true, MapBase, 0, {}});
  table.push_back({"mapMusicDrumsSource", ClipKind::kMusic, true, MapDrums, 0, {}});
  table.push_back({"mapMusicBattleDrumsSource", ClipKind::kMusic, true, MapBattle, 0, {}});
  table.push_back({"bossMusicSource", ClipKind::kMusic, true, Boss, 0, {}});
  return table;
}

}  // namespace sound
