#pragma once

#include <initializer_list>

namespace core {
class GameManager;
}
namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace duel {

// A locked entry of a choice screen: its look-alike shows until it is unlocked.
struct LookAlike {
  bool unlocked;
  platform::GameObject* fake;
  platform::GameObject* real;
};

// What one choice screen records about a choice.
struct ChoiceSteps {
  void (*record)(core::GameManager&, int code);
  const char* resumeKey;  // the stored setting a resumed run starts from (null: none)
  const char* loadOp;     // the screen's own operation that loads the next scene
};

// The difficulty and character screens: every unlocked entry swaps its
// look-alike for its real button.
void ShowUnlocked(std::initializer_list<LookAlike> rows);

// A choice is recorded in the GameManager, the screen's buttons are hidden
// (so no second press starts another transition), the code is stored for a
// resumed run and the screen is left by the swipe.
void ConfirmChoice(platform::Component& screen, const ChoiceSteps& steps, int code,
                   std::initializer_list<platform::GameObject*> hide, platform::GameObject* screenSwipe,
                   float loadTime);

}  // namespace duel
