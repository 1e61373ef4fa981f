#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// The end of a match: fighters and controls hidden, the screen transition,
// and the match-results screen after `loadTime`.
class Transition : public platform::Behaviour<Transition> {
 public:
  static constexpr const char* kTypeName = "Transition";

  void DeactivateObjectes();
  void LoadScene();

  static void Bind(platform::Binder<Transition>& b);

  float loadTime = 0.5f;
  std::string matchResults;
  platform::Ref<platform::GameObject> canvas, screenSwipe;
  platform::Ref<platform::GameObject> oneHitori, oneIbara, oneMai, oneNagatomo, oneDummy;
  platform::Ref<platform::GameObject> twoHitori, twoIbara, twoMai, twoNagatomo, twoDummy;

  // Hides the canvas and the ten character objects (the pause menu's exit does the same).
  void HideMatch();
};

}  // namespace duel
