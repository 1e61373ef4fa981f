/*
 * Declares the component behind the difficulty buttons, whose operations share one private path to
 * the next scene.
 */
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// The difficulty screen: unlocked difficulties show their real button,
// locked ones a look-alike that starts nothing.
class DifficultySelect : public platform::Behaviour<DifficultySelect> {
 public:
  static constexpr const char* kTypeName = "DifficultySelect";

  void Start() override;

  void SelectDifficultyEasy();
  void SelectDifficultyIntermediate();
  void SelectDifficultyExpert();
  void SelectDifficultyChaos();
  // Named in the choice steps as the operation that leaves the screen; it does not record a
  // difficulty itself.
  void LoadSelectPlayerScene();

  static void Bind(platform::Binder<DifficultySelect>& b);

  // The scene loaded after a choice, bound as a field so that data can set it.
  std::string selectPlayerScene;
  platform::Ref<platform::GameObject> screenSwipe;
  float loadTime = 0.5f;
  platform::Ref<platform::GameObject> fakeMediumButton, fakeHardButton, fakeChaosButton;
  platform::Ref<platform::GameObject> easyButton, mediumButton, hardButton, chaosButton;

 private:
  // Takes 1 to 4, from easy to chaos.
  void Choose(int code);
};

}  // namespace duel
