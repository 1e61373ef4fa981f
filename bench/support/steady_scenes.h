#pragma once

// The scenes whose steady frames should make no heap allocation, each played
// as a player would (the player bot, or the bare round clock choosing an
// attack every round), and a way to tell a steady frame from one that loads
// a scene. The engine benchmark counts their allocations; the steady-frame
// test holds them at zero.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "driver/bot/player_bot.h"
#include "duel/player_one_controller.h"
#include "duel/timer.h"
#include "platform/engine/engine.h"
#include "quest/map/node.h"
#include "quest/progress/quest_mode_manager.h"
#include "support/headless_game.h"
#include "tutorial/tutorial_master.h"

namespace bench_support {

// One scene played frame by frame. A frame is steady when the scene it
// starts in is the one it ends in and at least `kWarmUpFrames` frames have
// passed in that scene since it loaded: its objects are made and its
// components started. The quest shows a new map, and starts and ends a
// battle, inside its one scene; the dojo stores its completion once: those
// count as loads too (the phase below).
class SteadyScene {
 public:
  static constexpr int kWarmUpFrames = 120;

  SteadyScene(std::string scene, std::uint64_t seed) : scene_(std::move(scene)), game_(seed) { Load(); }

  const std::string& scene() const { return scene_; }
  platform::Engine& engine() { return *game_.engine; }

  // Before a frame: the player's side decides and taps (outside the count:
  // the bot reads the whole scene as no game would), and a scene left is
  // loaded again. True when the frame about to run can be a steady one.
  bool Prepare() {
    auto& e = engine();
    if (e.CurrentSceneName() != scene_) Load();
    BeforeFrame();
    loadsBefore_ = loads_;
    phaseBefore_ = Phase();
    if (phaseBefore_ != phaseSeen_) {
      phaseSeen_ = phaseBefore_;
      framesInScene_ = 0;
    }
    return framesInScene_ >= kWarmUpFrames;
  }

  // The frame itself; true when it was steady: it stayed in the scene, whose
  // warm-up was over.
  bool Step() {
    auto& e = engine();
    e.Frame(1.0f / 60);
    if (e.CurrentSceneName() != scene_) ++loads_;
    const bool samePhase = Phase() == phaseBefore_;
    return loadsBefore_ == loads_ && samePhase && ++framesInScene_ > kWarmUpFrames;
  }

  bool Frame() {
    Prepare();
    return Step();
  }

 private:
  void Load() {
    auto& e = engine();
    auto& s = e.settings();
    for (const char* key : {"resumeP1Health", "resumeP2Health", "resumeP2Character", "resumeWins"}) s.SetInt(key, 0);
    if (scene_ == "Arena") {
      if (!core::GameManager::_instance.get(e)) e.LoadSceneNow("DifficultySelect");
      auto& gm = *core::GameManager::_instance.get(e);
      core::SetDifficultyFromCode(gm, 3);
      core::SetCharacterFromCode(gm, 1);
      gm.wins = 0;
    }
    e.LoadSceneNow(scene_);
    framesInScene_ = 0;
    ++loads_;
    timer_ = e.FindFirst<duel::Timer>();
    player_ = e.FindFirst<duel::PlayerOneController>();
  }

  // What changes when the scene loads part of itself anew.
  std::uint64_t Phase() {
    auto& e = engine();
    if (scene_ == "Quest") {
      const auto* m = quest::QuestModeManager::instance.get(e);
      if (!m) return 0;
      const quest::Node* node = m->currentNode.get();
      return static_cast<std::uint64_t>(m->currentMap) * 1000003u ^
             static_cast<std::uint64_t>(m->questOpponentsDefeated) * 8191u ^ reinterpret_cast<std::uintptr_t>(node) ^
             (node && node->completed ? 1u : 0u) << 1;
    }
    if (scene_ == "Dojo") {
      const auto* master = e.FindFirst<tutorial::TutorialMaster>();
      return master && master->tutorialComplete ? 1 : 0;
    }
    return 0;
  }

  void BeforeFrame() {
    if (scene_ != "DuelCore") {
      bot_.BeforeFrame(engine());
      return;
    }
    // The bare round clock has no bot: an attack chosen as soon as the clock allows.
    if (!timer_ || !player_) return;
    if (timer_->timer04 && !chose_) {
      static constexpr duel::Height kAttacks[] = {duel::Height::kHigh, duel::Height::kLow, duel::Height::kMid};
      player_->SelectAttack(kAttacks[round_++ % 3]);
      chose_ = true;
    }
    if (timer_->timer00) chose_ = false;
    // A match over: a new one, once the death and victory clips have played.
    if ((timer_->PlayerOneCurrentHealth <= 0 || timer_->PlayerTwoCurrentHealth <= 0) && timer_->countdown < -2.0f) {
      Load();
    }
  }

  std::string scene_;
  HeadlessGame game_;
  driver::bot::PlayerBot bot_;
  duel::Timer* timer_ = nullptr;
  duel::PlayerOneController* player_ = nullptr;
  int round_ = 0;
  bool chose_ = false;
  int framesInScene_ = 0;
  std::uint64_t loads_ = 0;
  std::uint64_t loadsBefore_ = 0;
  std::uint64_t phaseBefore_ = 0, phaseSeen_ = 0;
};

// The scenes held to no allocation in a steady frame.
inline const std::vector<std::string>& SteadySceneNames() {
  static const std::vector<std::string> names = {"DuelCore", "Arena", "Dojo", "Quest"};
  return names;
}

}  // namespace bench_support
