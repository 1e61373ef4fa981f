#include "client/sound/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/sound/cue_table.h"
#include "core/sound_cues.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using testing::ExpectedFor;
using testing::ExpectedIds;
using testing::Peak;
using testing::Rms;
using testing::SharedCatalogue;

// A step between neighbouring samples at a start or a seam that is heard as
// a click (a noisy bed steps by about as much inside, a click by 0.15-0.5).
constexpr float kClickStep = 0.1f;

double Decibels(float rms) { return 20.0 * std::log10(std::max(1e-9f, rms)); }

// The biggest step in the first millisecond, counting the one from silence.
float OnsetStep(const Clip& clip) {
  const auto& s = clip.samples;
  const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(clip.sampleRate / 1000));
  float step = n > 0 ? std::abs(s[0]) : 0.0f;
  for (std::size_t i = 1; i < n; ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

double ClipDecibels(const std::string& id) {
  const Clip* clip = SharedCatalogue().Find(id);
  return clip ? Decibels(Rms(clip->samples.data(), clip->samples.size())) : -200.0;
}

TEST(CatalogueIdsTest, HasEveryClipTheGameNamesAndNothingUnknown) {
  const Catalogue& cat = SharedCatalogue();
  const auto ids = cat.Ids();
  const std::set<std::string> have(ids.begin(), ids.end());
  for (const std::string& id : ExpectedIds()) EXPECT_TRUE(have.count(id)) << id;
  EXPECT_EQ(have.size(), ExpectedIds().size());
  for (const char* bad : {"sfx73", "sfx-1", "sfx7", "", "murmur01", "mainmenumusic"}) {
    EXPECT_FALSE(cat.Knows(bad)) << bad;
    EXPECT_EQ(cat.Find(bad), nullptr) << bad;
  }
}

// The game's cue table says what it can play; the client must have each,
// of the same kind (read from the recipes, so no clip is made here).
TEST(CatalogueIdsTest, KnowsEverySoundTheGameCanPlay) {
  const Catalogue& cat = SharedCatalogue();
  std::map<std::string, Recipe> recipes;
  for (Recipe& r : CueTable()) recipes.emplace(r.id, std::move(r));
  auto expect = [&](const std::string& id, ClipKind kind, bool loop) {
    EXPECT_TRUE(cat.Knows(id)) << "no sound for " << id;
    const auto it = recipes.find(id);
    if (it == recipes.end()) return;
    EXPECT_EQ(it->second.kind, kind) << id;
    EXPECT_EQ(it->second.loop, loop) << id;
  };
  for (const core::EffectRow& row : core::kEffectTable) {
    const ClipKind kind = row.kind == core::SoundKind::kAmbience ? ClipKind::kAmbience : ClipKind::kEffect;
    for (int i = row.range.first; i <= row.range.last; ++i) {
      expect(core::EffectId(i), kind, row.loop);
      if (core::SourceId(i) == core::EffectId(i)) continue;
      expect(core::SourceId(i), kind, row.loop);
      EXPECT_EQ(recipes[core::EffectId(i)].aliasOf, core::SourceId(i)) << "entry " << i << " is its named source";
    }
  }
  for (const core::TrackRow& row : core::kTracks) expect(row.name, ClipKind::kMusic, row.loop);
}

TEST(CatalogueIdsTest, LoopsStartedThroughEffectEntriesAreTheNamedSourcesSounds) {
  const Catalogue& cat = SharedCatalogue();
  const std::pair<int, const char*> families[] = {
      {29, "murmer"}, {37, "winCrowd"}, {60, "forestAmbience"}, {63, "harborAmbience"}, {66, "dojoAmbience"}};
  for (const auto& [first, name] : families) {
    for (int v = 0; v < 3; ++v) {
      const std::string effect = "sfx" + std::to_string(first + v);
      const std::string named = std::string(name) + "0" + std::to_string(v + 1);
      EXPECT_EQ(cat.Find(effect), cat.Find(named)) << effect << " vs " << named;
    }
  }
}

// One case per clip: each is made on its own, so the cases stay quick.
class CatalogueClipTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueClipTest, IsAudibleUnclippedAndOfItsLengthClass) {
  const std::string& id = GetParam();
  const Clip* clip = SharedCatalogue().Find(id);
  ASSERT_NE(clip, nullptr);
  const auto want = ExpectedFor(id);
  EXPECT_EQ(clip->kind, want.kind);
  EXPECT_EQ(clip->loop, want.loop);
  EXPECT_EQ(clip->sampleRate, 48000);
  EXPECT_EQ(clip->channels, 1);
  ASSERT_GT(clip->Frames(), 0u);
  for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s)) << id;
  const float peak = Peak(clip->samples.data(), clip->samples.size());
  EXPECT_LE(peak, 0.95f) << "leaves headroom, never clips";
  EXPECT_GE(peak, 0.1f) << "plainly audible";
  EXPECT_GT(Rms(clip->samples.data(), clip->samples.size()), 0.005f);
  // Loud enough to be heard in the mix, not so loud that it drowns it.
  const double db = Decibels(Rms(clip->samples.data(), clip->samples.size()));
  EXPECT_GE(db, -32.0) << id;
  EXPECT_LE(db, -12.0) << id;
  const double seconds = clip->Seconds();
  switch (want.kind) {
    case ClipKind::kEffect:
      EXPECT_GE(seconds, 0.1);
      EXPECT_LE(seconds, 3.5);
      break;
    case ClipKind::kAmbience:
      EXPECT_GE(seconds, 5.0);
      EXPECT_LE(seconds, 15.0);
      break;
    case ClipKind::kMusic:
      EXPECT_GE(seconds, 8.0);
      EXPECT_LE(seconds, 40.0);
      break;
  }
}

TEST_P(CatalogueClipTest, OneShotsEndInSilenceAndLoopsJoinWithoutASeam) {
  const Clip* clip = SharedCatalogue().Find(GetParam());
  ASSERT_NE(clip, nullptr);
  const auto& s = clip->samples;
  const std::size_t n = s.size();
  if (!clip->loop) {
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // No step out of silence in the first millisecond that is heard as a click.
    EXPECT_LE(OnsetStep(*clip), kClickStep) << GetParam();
    return;
  }
  // The seam is no step a listener hears as a click.
  EXPECT_LE(std::abs(s.front() - s.back()), kClickStep) << GetParam();
  // The step from the last sample to the first is no bigger than steps inside the clip...
  float biggestStep = 0.0f;
  for (std::size_t i = 1; i < n; ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
  // ...and a place or a crowd is as loud just before the join as just after it
  // (music may well start on a downbeat after a quiet bar).
  if (clip->kind != ClipKind::kAmbience) return;
  const std::size_t w = 4800;  // 100 ms
  const float before = Rms(s.data() + n - w, w);
  const float after = Rms(s.data(), w);
  EXPECT_LT(std::max(before, after) / std::max(1e-6f, std::min(before, after)), 3.0f)
      << "before " << before << " after " << after;
}

INSTANTIATE_TEST_SUITE_P(EveryClip, CatalogueClipTest, ::testing::ValuesIn(ExpectedIds()),
                         [](const auto& info) { return info.param; });

// Cues of one range are picked at random so repeats do not sound identical:
// each must differ from the others.
struct Range {
  int first;
  int last;
};
class CatalogueVariantTest : public ::testing::TestWithParam<Range> {};

double Similarity(const Clip& a, const Clip& b) {
  const std::size_t n = std::min(a.samples.size(), b.samples.size());
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += a.samples[i] * b.samples[i];
    aa += a.samples[i] * a.samples[i];
    bb += b.samples[i] * b.samples[i];
  }
  return ab / std::sqrt(aa * bb + 1e-12);
}

TEST_P(CatalogueVariantTest, VariantsDiffer) {
  const Range r = GetParam();
  const Catalogue& cat = SharedCatalogue();
  for (int i = r.first; i <= r.last; ++i) {
    for (int j = i + 1; j <= r.last; ++j) {
      const Clip* a = cat.Find(EffectId(i));
      const Clip* b = cat.Find(EffectId(j));
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_NE(a, b);
      EXPECT_LT(Similarity(*a, *b), 0.9) << i << " vs " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EffectRanges, CatalogueVariantTest,
                         ::testing::Values(Range{0, 4}, Range{5, 9}, Range{10, 13}, Range{14, 18}, Range{19, 21},
                                           Range{22, 26}, Range{27, 28}, Range{29, 31}, Range{32, 36}, Range{37, 39},
                                           Range{40, 41}, Range{42, 43}, Range{45, 53}, Range{54, 56}, Range{57, 58},
                                           Range{60, 62}, Range{63, 65}, Range{66, 68}, Range{69, 71}),
                         [](const auto& info) {
                           return "sfx" + std::to_string(info.param.first) + "to" + std::to_string(info.param.last);
                         });

TEST(CatalogueMusicTest, MapLayersLoopInStep) {
  const Catalogue& cat = SharedCatalogue();
  const auto frames = cat.Find("mapMusicBaseSource")->Frames();
  EXPECT_EQ(cat.Find("mapMusicDrumsSource")->Frames(), frames);
  EXPECT_EQ(cat.Find("mapMusicBattleDrumsSource")->Frames(), frames);
}

// Sounds heard in each other's place are as loud as each other (within 1 dB):
// the dojo master's "wrong" and "good", the arena's crowd bed and the menus'
// music.
TEST(CatalogueLevelsTest, SoundsHeardInEachOthersPlaceMatch) {
  const auto wrong = core::RangeOf(core::Cue::kMasterWrong), good = core::RangeOf(core::Cue::kMasterGood),
             crowd = core::RangeOf(core::Cue::kCrowdArena);
  for (int w = wrong.first; w <= wrong.last; ++w) {
    for (int g = good.first; g <= good.last; ++g)
      EXPECT_NEAR(ClipDecibels(EffectId(w)), ClipDecibels(EffectId(g)), 1.0) << EffectId(w) << " vs " << EffectId(g);
  }
  const double menus = ClipDecibels("mainMenuMusic");
  for (int c = crowd.first; c <= crowd.last; ++c)
    EXPECT_NEAR(ClipDecibels(EffectId(c)), menus, 1.0) << EffectId(c) << " vs mainMenuMusic";
}

TEST(CatalogueMusicTest, CountdownLastsTheRoundsLeadInAndCountdown) {
  const double seconds = SharedCatalogue().Find("countdownMusic")->Seconds();
  EXPECT_GE(seconds, 8.9);
  EXPECT_LE(seconds, 10.5);
}

TEST(CatalogueWorkersTest, BackgroundMakingGivesTheSameClipsAsOnDemand) {
  Catalogue background(Catalogue::Options{48000, 3});
  // Asked for at once, while the workers are busy: made here or waited for.
  for (const char* id : {"sfx14", "sfx72", "mainMenuMusic"}) {
    const Clip* a = background.Find(id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples, SharedCatalogue().Find(id)->samples) << id;
  }
  background.WaitUntilAllReady();
  for (const std::string& id : background.Ids()) EXPECT_TRUE(background.IsReady(id)) << id;
}

TEST(CatalogueWorkersTest, DestroyingWhileWorkersRunIsSafe) {
  Catalogue cat(Catalogue::Options{48000, 2});
  EXPECT_NE(cat.Find("sfx00"), nullptr);
}

}  // namespace

// The game steps its music sources by the table's lengths; the mixer plays
// what was made. The two agree, so a one-shot ends in both at once and the
// layers the game restarts together (a boss's end) are where the mixer has them.
TEST(CatalogueMusicTest, EveryTrackLastsWhatTheTableSays) {
  for (const core::TrackRow& row : core::kTracks) {
    const auto* clip = SharedCatalogue().Find(row.name);
    ASSERT_NE(clip, nullptr) << row.name;
    EXPECT_NEAR(clip->Seconds(), row.seconds, 0.05) << row.name;
  }
}

}  // namespace sound
