#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace quest {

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

}  // namespace quest
