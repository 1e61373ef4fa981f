#pragma once

#include "duel/choice_screen.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// What the local and the online character screens share: Hitori always, the
// others once unlocked (the Dummy has no look-alike and simply appears once
// earned in the dojo), and a choice recorded in the game-state record before
// the screen is left by the swipe. They differ in what else they store and
// where they lead.
class CharacterSelectScreen : public platform::Component {
 public:
  void Start() override;

  platform::Ref<platform::GameObject> screenSwipe;
  float loadTime = 0.5f;
  platform::Ref<platform::GameObject> fakeIbaraButton, fakeMaiButton, fakeNagatomoButton;
  platform::Ref<platform::GameObject> hitoriButton, ibaraButton, maiButton, nagatomoButton, dummyButton;

 protected:
  // Character code 1-5 (Hitori, Ibara, Mai, Nagatomo, Dummy).
  void Choose(const ChoiceSteps& steps, int code);
};

}  // namespace duel
