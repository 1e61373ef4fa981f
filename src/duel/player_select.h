#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// The character screen: Hitori always, the others once unlocked; the Dummy
// has no look-alike and simply appears once earned in the dojo.
class PlayerSelect : public platform::Behaviour<PlayerSelect> {
 public:
  static constexpr const char* kTypeName = "PlayerSelect";

  void Start() override;

  void SelectPlayerHitori();
  void SelectPlayerIbara();
  void SelectPlayerMai();
  void SelectPlayerNagatomo();
  void SelectPlayerDummy();
  void LoadAreneScene();

  static void Bind(platform::Binder<PlayerSelect>& b);

  std::string arenaScene;
  platform::Ref<platform::GameObject> screenSwipe;
  float loadTime = 0.5f;
  platform::Ref<platform::GameObject> fakeIbaraButton, fakeMaiButton, fakeNagatomoButton;
  platform::Ref<platform::GameObject> hitoriButton, ibaraButton, maiButton, nagatomoButton, dummyButton;

 private:
  void Choose(int code);
};

}  // namespace duel
