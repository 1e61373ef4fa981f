#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class PlayerControls;
}  // namespace platform

namespace menus {

// The player's settings: music and effects volume, mute, fullscreen and the
// keys. The levels live on the audio manager, which keeps them in the stored
// settings; fullscreen and the keys belong to the window, reached through the
// platform's player controls (a run with no window shows the levels only).
// Every value shown is refreshed from where it lives, whenever it changes.
class SettingsMenu : public platform::Behaviour<SettingsMenu> {
 public:
  static constexpr const char* kTypeName = "SettingsMenu";
  // One press of a volume button, and how its level is shown.
  static constexpr float kVolumeStep = 0.1f;

  void Start() override;
  void Update() override;

  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void ToggleMute();
  void ToggleFullscreen();
  void ResetKeys();
  // Back: to the More menu with the swipe; as a pop-up over a pause panel
  // (`popup` set), closes it and shows `returnTo` again.
  void Back();
  void LoadMoreMenuScene();
  // Opens the pop-up over `returnTo`, which it hides meanwhile.
  void Open();

  static void Bind(platform::Binder<SettingsMenu>& b);

  using Object = platform::Ref<platform::GameObject>;
  std::string moreMenuScene;
  Object musicValue, effectsValue, muteButton, fullscreenButton, resetKeysButton, keysNote, backButton;
  Object screenSwipe;
  Object popup, returnTo;
  // One button per changeable key, in the controls' order of actions.
  std::vector<Object> keyButtons;
  float loadTime = 0.5f;

 private:
  platform::PlayerControls* Controls() const;
  void StepLevels(float music, float effects);
  void Refresh();

  int shownRevision_ = -1;
};

// A key's button on the settings screen: a press waits for the action's new key.
class KeyBindingRow : public platform::Behaviour<KeyBindingRow> {
 public:
  static constexpr const char* kTypeName = "KeyBindingRow";

  void Rebind();

  static void Bind(platform::Binder<KeyBindingRow>& b) {
    b.Op("Rebind", &KeyBindingRow::Rebind).Field("action", &KeyBindingRow::action);
  }

  int action = 0;
};

}  // namespace menus
