#pragma once

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace quest {

// The quest's swipe overlay: shown turned, it hands over to the current
// node's next step half a second later.
class QuestTransitionController : public platform::Behaviour<QuestTransitionController> {
 public:
  static constexpr const char* kTypeName = "QuestTransitionController";

  static inline platform::PerEngine<QuestTransitionController> instance;

  void Awake() override;

  void ActivateSwipe();
  void NextStep();
  void DeactivateSwipe();

  static void Bind(platform::Binder<QuestTransitionController>& b);

  platform::Ref<platform::GameObject> screenSwipe;
};

// Leaving the quest from a pause menu: the music stops, the swipe starts and
// `leaving`'s LoadMainMenu runs before the swipe's own node advance would.
// Nothing is saved.
void LeaveQuest(platform::Component& leaving);

// The main menu's place in the game's scene list, where leaving the quest goes.
inline constexpr int kMainMenuScene = 1;

}  // namespace quest
