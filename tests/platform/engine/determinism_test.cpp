// A seeded, scripted duel on the bare "DuelCore" arena gives a known event
// log: the states the fighters' animators enter, both flag sets, the clock
// and the sounds started, frame by frame. A change that alters the hash must
// mean to; then pin the new value printed by the failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/storage/memory_settings.h"

namespace {

using duel::FlagKind;
using duel::Height;

std::uint64_t Fnv1a(const std::vector<std::string>& lines) {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& line : lines) {
    for (unsigned char c : line) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= '\n';
    h *= 1099511628211ull;
  }
  return h;
}

std::string FlagBits(const duel::FighterFlags& f) {
  std::string bits(1, f.introAnimation ? '1' : '0');
  for (int k = 0; k < 9; ++k) {
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      bits += f.Flag(static_cast<FlagKind>(k), h) ? '1' : '0';
    }
  }
  return bits;
}

struct Result {
  std::uint64_t hash;
  std::size_t events;
  int rounds, p1Health, p2Health;
};

// A whole game of its own per duel: nothing carries over between runs.
// The player answers each round with the next attack of a fixed sequence,
// chosen in the window of 4; the opponent plays as its own logic says.
Result Play(std::uint64_t seed) {
  platform::MemorySettings settings;
  platform::LocalDevice device;
  platform::Engine engine({&settings, &device, seed, true});
  EXPECT_TRUE(engine.LoadSceneNow("DuelCore"));
  auto* timer = engine.FindFirst<duel::Timer>();
  auto* p1 = engine.FindFirst<duel::PlayerOneController>();
  auto* p2 = engine.FindFirst<duel::PlayerTwoController>();
  auto* audio = core::AudioManager::instance.get(engine);
  EXPECT_TRUE(timer && p1 && p2 && audio);
  if (!timer || !p1 || !p2 || !audio) return {};
  auto* a1 = p1->gameObject().GetComponent<platform::Animator>();
  auto* a2 = p2->gameObject().GetComponent<platform::Animator>();

  const Height sequence[] = {Height::kHigh, Height::kLow,  Height::kMid, Height::kMid, Height::kLow,
                             Height::kHigh, Height::kHigh, Height::kMid, Height::kLow};
  std::vector<std::string> log;
  std::vector<unsigned> plays(audio->sfx.size(), 0);
  std::uint64_t entered1 = 0, entered2 = 0;
  int rounds = 0;
  bool chose = false;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    if (timer->timer04 && !chose) {
      p1->SelectAttack(sequence[rounds % 9]);
      chose = true;
    }
    if (timer->timer00 && chose) {
      chose = false;
      ++rounds;
    }
    engine.Frame(1.0f / 60.0f);
    char line[160];
    std::snprintf(line, sizeof line, "%d %s %s %d%d%d%d%d%d%d%d %d %d", frame, FlagBits(*p1).c_str(),
                  FlagBits(*p2).c_str(), timer->timer00, timer->timer05, timer->timer04, timer->timer03, timer->timer02,
                  timer->timer01, timer->timerGo, timer->resultCode01Done, timer->PlayerOneCurrentHealth,
                  timer->PlayerTwoCurrentHealth);
    log.emplace_back(line);
    if (a1->StatesEntered() != entered1) log.push_back("P1 " + a1->CurrentStateName());
    if (a2->StatesEntered() != entered2) log.push_back("P2 " + a2->CurrentStateName());
    entered1 = a1->StatesEntered();
    entered2 = a2->StatesEntered();
    for (std::size_t i = 0; i < audio->sfx.size(); ++i) {
      auto* s = audio->sfx[i].get();
      if (!s || s->PlayCount() == plays[i]) continue;
      plays[i] = s->PlayCount();
      std::snprintf(line, sizeof line, "sfx %zu %.4f", i, static_cast<double>(s->pitch));
      log.emplace_back(line);
    }
  }
  EXPECT_TRUE(engine.Errors().empty());
  return {Fnv1a(log), log.size(), rounds, timer->PlayerOneCurrentHealth, timer->PlayerTwoCurrentHealth};
}

TEST(Determinism, ASeededScriptedDuelGivesItsKnownHash) {
  const Result r = Play(2024);
  EXPECT_GT(r.rounds, 3) << "the duel went through rounds";
  EXPECT_TRUE(r.p1Health == 0 || r.p2Health == 0) << "and ended with a fatal hit";
  constexpr std::uint64_t kPinned = 0x355319eae3d19ed2ull;
  EXPECT_EQ(r.hash, kPinned) << "event log of " << r.events << " lines, " << r.rounds << " rounds; new hash 0x"
                             << std::hex << r.hash;
}

TEST(Determinism, TheSameSeedGivesTheSameDuelAndAnotherSeedAnotherOne) {
  const Result a = Play(7);
  const Result b = Play(7);
  const Result c = Play(8);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.events, b.events);
  EXPECT_NE(a.hash, c.hash) << "the seed reaches the duel";
}

}  // namespace
