#pragma once

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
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

// A node step that starts the swipe on the first frame it shows.
class QuestScreenSwipeTrigger : public platform::Behaviour<QuestScreenSwipeTrigger> {
 public:
  static constexpr const char* kTypeName = "QuestScreenSwipeTrigger";

  // Armed every time the step shows, so that one step object serves every
  // node and every map that comes round again.
  void OnEnable() override { armed_ = true; }
  void Update() override;

 private:
  bool armed_ = false;
};

// An animated step whose clip advances the node when it ends.
class QuestScreenSwipe : public platform::Behaviour<QuestScreenSwipe> {
 public:
  static constexpr const char* kTypeName = "QuestScreenSwipe";

  void NextStep();

  static void Bind(platform::Binder<QuestScreenSwipe>& b) { b.Op("NextStep", &QuestScreenSwipe::NextStep); }
};

// An animated screen step: the panel cue as it shows, the node's next step
// from its clip.
class QuestUIAnimationController : public platform::Behaviour<QuestUIAnimationController> {
 public:
  static constexpr const char* kTypeName = "QuestUIAnimationController";

  void OnEnable() override;
  void NextStep();

  static void Bind(platform::Binder<QuestUIAnimationController>& b) {
    b.Op("NextStep", &QuestUIAnimationController::NextStep);
  }

  platform::Ref<platform::Animator> anim;
};

// The map's pause menu: time runs on behind it.
class QuestPauseController : public platform::Behaviour<QuestPauseController> {
 public:
  static constexpr const char* kTypeName = "QuestPauseController";

  void PauseButton();
  void ResumeButton();
  void ExitButton();
  void LoadMainMenu();

  static void Bind(platform::Binder<QuestPauseController>& b);

  platform::Ref<platform::GameObject> pauseScreen;
};

// Leaving the quest from a pause menu: the music stops, the swipe starts and
// `leaving`'s LoadMainMenu runs before the swipe's own node advance would.
// Nothing is saved.
void LeaveQuest(platform::Component& leaving);

}  // namespace quest
