/*
 * Calls the sound relays by name on a small test component and finds out what they did from the
 * play counts in the audio manager's effect table. The fixture places the audio manager, and its
 * listening helper repeats one relay many times, gathering the indices that sounded along with the
 * vibrations and camera shakes. The tests run this over a table of carrier profiles and compare
 * the gathered sets with the expected index ranges. Cues are drawn at random, so the checks are on
 * whole sets after many calls and not on single draws.
 */
#include "core/sound_cue_relays.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "support/game_test.h"

namespace {

using core::CueExtras;
using core::Floor;
using core::RelayProfile;
using Crowd = CueExtras::Crowd;

// A carrier of the relays with a chosen profile and arena.
class Carrier : public platform::Behaviour<Carrier>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "RelayTestCarrier";
  Carrier(RelayProfile profile, bool crowdArena) : SoundCueRelays(profile), crowdArena_(crowdArena) {}
  static void Bind(platform::Binder<Carrier>& b) { BindRelays(b); }
  // Grows over the whole life of the component, which is why Listen works with a difference and
  // not the raw value.
  int shakes = 0;

 protected:
  // Fixed at construction, so a profile with kCrowdArenaOnly can be tried both ways without
  // loading an arena.
  bool InCrowdArena() const override { return crowdArena_; }
  void ShakeCamera() override { ++shakes; }

 private:
  bool crowdArena_;
};

// The carriers of the game by their profile.
struct Row {
  const char* carrier;
  RelayProfile profile;
};
// The order matters to one test: the one without an audio manager takes kRows[2] and expects a
// shake from both its clash and its hit.
const Row kRows[] = {
    {"menus", {Floor::kHard, {}, {}}},
    {"menu characters", {Floor::kSoft, {}, {}}},
    {"player fighter", {Floor::kHard, {Crowd::kCrowdArenaOnly, true, true}, {Crowd::kCrowdArenaOnly, true, true}}},
    {"opponent fighter", {Floor::kHard, {}, {Crowd::kCrowdArenaOnly, true, true}}},
    {"tutorial player", {Floor::kSoft, {Crowd::kAlways, false, false}, {Crowd::kAlways, false, false}}},
    {"quest player", {Floor::kSoft, {Crowd::kNone, true, true}, {Crowd::kNone, true, true}}},
    {"quest opponent", {Floor::kSoft, {}, {Crowd::kNone, true, true}}},
};

// Both ends belong to the set: Range(0, 4) holds 0, 1, 2, 3 and 4.
std::set<int> Range(int a, int b) {
  std::set<int> out;
  for (int i = a; i <= b; ++i) out.insert(i);
  return out;
}

class Relays : public testing_support::GameTest {
 protected:
  void SetUp() override {
    audio = &core::PlaceAudioManager(E());
    Frames(1);
  }

  struct Heard {
    std::set<int> cue, crowd;  // the relay's own indices; crowd reactions 32-36
    bool cuePitched = true;    // every cue came with a fresh random pitch
    bool crowdPlain = true;    // every crowd reaction kept its pitch
    int vibrations = 0, shakes = 0;
  };

  // Compares the play counts around each single call, so a cue and a crowd reaction started
  // together are both seen. The default of 300 calls makes a missed index very unlikely: with nine
  // equal choices, as in 45-53, a given one stays undrawn with a chance of (8/9)^300, below 1e-15.
  Heard Listen(Carrier& carrier, const std::function<void()>& relay, int times = 300) {
    Heard h;
    const int vibrationsBefore = device.Vibrations();
    const int shakesBefore = carrier.shakes;
    for (int n = 0; n < times; ++n) {
      std::vector<unsigned> counts;
      for (auto& s : audio->sfx) {
        counts.push_back(s->PlayCount());
        // Without this reset a random pitch left by an earlier call would pass for a fresh one.
        s->pitch = 1.0f;
      }
      relay();
      for (int i = 0; i < 73; ++i) {
        auto& s = *audio->sfx[static_cast<std::size_t>(i)];
        if (s.PlayCount() == counts[static_cast<std::size_t>(i)]) continue;
        const bool crowd = i >= 32 && i <= 36;
        (crowd ? h.crowd : h.cue).insert(i);
        if (crowd && s.pitch != 1.0f) h.crowdPlain = false;
        if (!crowd && s.pitch == 1.0f) h.cuePitched = false;
      }
    }
    h.vibrations = device.Vibrations() - vibrationsBefore;
    h.shakes = carrier.shakes - shakesBefore;
    return h;
  }

  // The engine owns the object, so this pointer must not be used after a test destroys it.
  core::AudioManager* audio = nullptr;
};

TEST_F(Relays, EachRelayPlaysItsWholeRangeWithARandomPitch) {
  for (const auto& row : kRows) {
    auto& c = E().CreateObject(row.carrier).AddComponent<Carrier>(row.profile, false);
    const bool hard = row.profile.floor == Floor::kHard;
    struct Case {
      const char* relay;
      std::set<int> want;
    };
    const Case cases[] = {
        {"SFXBodyFall", Range(0, 4)},
        {"SFXFootStepRunning", hard ? Range(5, 9) : Range(54, 56)},
        {"SFXFootStepWalking", hard ? Range(10, 13) : Range(45, 53)},
        {"SFXSwordClash", Range(14, 18)},
        {"SFXSwordSwoosh", Range(19, 21)},
        {"SFXDrawSword", Range(27, 28)},
        {"SFXHitBody", Range(22, 26)},
    };
    for (const auto& k : cases) {
      // Crowd reactions go into their own set, so the profile with kAlways still matches on cue
      // alone.
      Heard h = Listen(c, [&] { c.Call(k.relay); });
      EXPECT_EQ(h.cue, k.want) << row.carrier << " " << k.relay;
      EXPECT_TRUE(h.cuePitched) << row.carrier << " " << k.relay;
    }
  }
}

TEST_F(Relays, ClashAndHitExtrasFollowTheCarrierAndTheArena) {
  for (const auto& row : kRows) {
    for (bool crowdArena : {false, true}) {
      auto& c = E().CreateObject(row.carrier).AddComponent<Carrier>(row.profile, crowdArena);
      const std::pair<const char*, CueExtras> strikes[] = {{"SFXSwordClash", row.profile.clash},
                                                           {"SFXHitBody", row.profile.hit}};
      for (const auto& [relay, extras] : strikes) {
        // The exact number is also the expected count of vibrations and shakes, one per call.
        const int times = 100;
        Heard h = Listen(
            c, [&, relay = relay] { c.Call(relay); }, times);
        // Only the crowd depends on the arena. The player fighter outside the crowd arena is
        // expected to give no reaction, yet still 100 vibrations and 100 shakes.
        const bool crowd = extras.crowd == Crowd::kAlways || (extras.crowd == Crowd::kCrowdArenaOnly && crowdArena);
        const std::string where = std::string(row.carrier) + " " + relay + (crowdArena ? " in the crowd arena" : "");
        EXPECT_EQ(h.crowd, crowd ? Range(32, 36) : std::set<int>{}) << where;
        EXPECT_TRUE(h.crowdPlain) << where;
        EXPECT_EQ(h.vibrations, extras.vibrate ? times : 0) << where;
        EXPECT_EQ(h.shakes, extras.shake ? times : 0) << where;
      }
      // The other relays never bring extras.
      Heard quiet = Listen(
          c, [&] { c.Call("SFXSwordSwoosh"); }, 20);
      EXPECT_TRUE(quiet.crowd.empty());
      EXPECT_EQ(quiet.vibrations + quiet.shakes, 0);
    }
  }
}

TEST_F(Relays, WithoutAnAudioManagerARelayIsSilentNotACrash) {
  E().Destroy(audio->gameObject());
  Frames(1);
  ASSERT_FALSE(core::AudioManager::instance.get(E()));
  auto& c = E().CreateObject("late").AddComponent<Carrier>(kRows[2].profile, true);
  // The call still reports true because the relay was found. The body fall brings no shake, the
  // clash and the hit one each, hence the 2 below.
  for (const char* r : {"SFXBodyFall", "SFXSwordClash", "SFXHitBody"}) EXPECT_TRUE(c.Call(r));
  core::PlayRandomCue(E(), core::Cue::kBodyFall);
  core::PlayRandomCuePlain(E(), core::Cue::kCrowdReaction);
  EXPECT_EQ(c.shakes, 2) << "the shake does not need sound";
}

TEST_F(Relays, TheRandomCueHelpersDrawUniformWholeNumbers) {
  std::set<int> plain, pitched;
  for (int n = 0; n < 400; ++n) {
    std::vector<unsigned> counts;
    for (auto& s : audio->sfx) counts.push_back(s->PlayCount());
    for (core::Cue place : {core::Cue::kWoods, core::Cue::kDocks, core::Cue::kDojo}) core::PlayRandomCuePlain(E(), place);
    core::PlayRandomCue(E(), core::Cue::kQuestPanel);
    for (int i = 0; i < 73; ++i) {
      if (audio->sfx[static_cast<std::size_t>(i)]->PlayCount() == counts[static_cast<std::size_t>(i)]) continue;
      (i >= 69 ? pitched : plain).insert(i);
    }
  }
  // The three places together must fill 60-68 exactly, so an index below 60 would fail here, and
  // index 72 would fail the pitched set.
  EXPECT_EQ(plain, Range(60, 68));
  EXPECT_EQ(pitched, Range(69, 71));
  for (int i = 60; i <= 68; ++i) EXPECT_EQ(audio->sfx[static_cast<std::size_t>(i)]->pitch, 1.0f);
}

}  // namespace
