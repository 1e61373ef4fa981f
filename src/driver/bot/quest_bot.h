#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "duel/fighter_flags.h"
#include "platform/engine/ref.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace driver::bot {

// Plays the quest as a careful player would, from what the screen shows: it
// picks a node by its icon and its own health, reads the opponent's stance by
// the style the battle names, watches for a change of mind and for the
// counter that follows its own blow, presses the critical-hit button in its
// window and takes the reward its health calls for. Like a person it slips
// now and then (a misread round, a late press), from a fixed seed of its own.
class QuestBot {
 public:
  explicit QuestBot(std::uint32_t seed = 7) : rng_(seed) {}

  void BeforeFrame(platform::Engine& engine);

  // Odds of a misread round and of a missed critical-hit window.
  float misreadOdds = 0.12f;
  float missedCritOdds = 0.2f;

 private:
  void PlayBattle(platform::Engine& engine);
  void PickNode(platform::Engine& engine);
  void TakeReward();
  bool Chance(float odds);
  // The scene's objects by name, looked up once per quest scene: a person
  // knows the screen's layout, and a frame need not search the scene.
  void Learn(platform::Engine& engine);
  platform::GameObject* Shown(const char* name) const;
  bool Tap(const char* name);
  std::string TextOf(const char* name) const;
  int NumberOf(const char* name) const;

  std::unordered_map<std::string, std::vector<platform::Ref<platform::GameObject>>> byName_;
  platform::Ref<platform::Component> learnedFor_;

  std::minstd_rand rng_;
  // The round being read.
  bool inLeadIn_ = true;
  std::optional<duel::Height> firstStance_;
  bool changeSeen_ = false;
  std::optional<duel::Height> slip_;
  bool struckLast_ = false;
  // The critical-hit window being watched.
  bool critShown_ = false;
  bool critDone_ = false;
};

}  // namespace driver::bot
