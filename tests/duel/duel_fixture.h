#pragma once

// Shared set-up of the local duel's tests: the persistent managers, an
// arena loaded at a difficulty, and the cues played since the last look.

#include <set>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "support/game_test.h"

namespace duel_testing {

class DuelTest : public testing_support::GameTest {
 protected:
  // GameManager and the audio manager, awake, as a scene would place them.
  core::GameManager& PlaceManagers() {
    if (auto* live = core::GameManager::_instance.get(E())) return *live;
    auto& gm = E().CreateObject("GameManager").AddComponent<core::GameManager>();
    core::PlaceAudioManager(E());
    SeenCues();
    return gm;
  }

  core::GameManager& GM() { return *core::GameManager::_instance.get(E()); }

  // Loads the arena for difficulty code 1-4 (0: none) with the player as
  // Hitori (the settings may already hold resume keys) and runs its first
  // two frames: the choices are made and both fighters have started.
  void LoadArena(int difficulty, int character = 1) {
    PlaceManagers();
    core::SetDifficultyFromCode(GM(), difficulty);
    core::SetCharacterFromCode(GM(), character);
    Load("Arena");
    Frames(2);
    SeenCues();
  }

  // Ends the lead-in: the clock stands just above 5.9, where no stage flag
  // holds, and the opponent's last redraw of the round has been made.
  void LeaveLeadIn() {
    Clock().countdownToCountdown = -1;
    Clock().countdown = 5.99f;
    Frames(2);
  }

  // Puts the round clock at `countdown` (lead-in over) and runs two frames:
  // the clock publishes the stage, then the fighters act on it.
  void AtStage(float countdown) {
    Clock().countdownToCountdown = -1;
    Clock().countdown = countdown;
    Frames(2);
  }

  duel::PlayerOneController& P1() { return *E().FindFirst<duel::PlayerOneController>(); }
  duel::PlayerTwoController& P2() { return *E().FindFirst<duel::PlayerTwoController>(); }
  duel::Timer& Clock() { return *E().FindFirst<duel::Timer>(); }

  bool Shown(const char* name) {
    platform::GameObject* o = E().Find(name, true);
    return o && o->activeInHierarchy();
  }

  // Effect-table indices started since the last call (each index once).
  std::set<int> SeenCues() {
    std::set<int> started;
    auto* audio = core::AudioManager::instance.get(E());
    if (!audio) return started;
    counts_.resize(audio->sfx.size(), 0);
    for (std::size_t i = 0; i < audio->sfx.size(); ++i) {
      const auto now = audio->sfx[i]->PlayCount();
      if (now != counts_[i]) started.insert(static_cast<int>(i));
      counts_[i] = now;
    }
    return started;
  }

  // Runs frames until `holds` or `seconds` pass; false on timeout.
  template <class F>
  bool RunUntil(F holds, float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds; t += dt) {
      if (holds()) return true;
      Frames(1, dt);
    }
    return holds();
  }

 private:
  std::vector<std::uint32_t> counts_;
};

inline bool AllIn(const std::set<int>& cues, int first, int last) {
  for (int c : cues) {
    if (c < first || c > last) return false;
  }
  return true;
}

inline bool AnyIn(const std::set<int>& cues, int first, int last) {
  for (int c : cues) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

}  // namespace duel_testing
