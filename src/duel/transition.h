#pragma once

#include <string>

#include "duel/match_cast.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// The end of a match: fighters and controls hidden, the screen transition,
// and the match-results screen after `loadTime`.
class Transition : public platform::Behaviour<Transition>, public MatchCast {
 public:
  static constexpr const char* kTypeName = "Transition";

  void DeactivateObjectes();
  void LoadScene();

  static void Bind(platform::Binder<Transition>& b);

  float loadTime = 0.5f;
  std::string matchResults;
  platform::Ref<platform::GameObject> screenSwipe;
};

}  // namespace duel
