/*
 * Creates the LeaderboardNameInput before its window, because the window's submit button needs
 * that component as its target, then wires the window's parts back into it.
 */
#include "scenes/leaderboard_name_prompt.h"

#include "leaderboard/leaderboard_name_input.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {

leaderboard::LeaderboardNameInput& PlaceNameInput(platform::Engine& engine, platform::GameObject& matchResultsCanvas) {
  auto& prompt = Place(engine, "leaderboardNameInput", nullptr).AddComponent<leaderboard::LeaderboardNameInput>();
  prompt.matchResultsCanvas = &matchResultsCanvas;
  WireNamePrompt(prompt, PlaceNamePrompt(engine, nullptr, prompt));
  return prompt;
}

}  // namespace scenes
