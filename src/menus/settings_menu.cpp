/*
 * Runs the settings screen by changing values where they live and then reading them back. A button
 * press calls the audio manager or the player controls, and Refresh copies the resulting state
 * into the labels, so no setting is stored here. The one thing remembered is the controls revision
 * last drawn, which lets Update notice changes made outside these handlers. The same code serves a
 * full screen and a pop-up, and Back tells them apart by whether `popup` is set.
 */
#include "menus/settings_menu.h"

#include <cmath>

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/player_controls.h"
#include "platform/ui/text_label.h"

namespace menus {
namespace {

// An unset object or one without a label is skipped, so Refresh need not check its references.
void SetText(platform::GameObject* o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->GetComponent<platform::TextLabel>(); label && label->text != text) label->text = text;
}

std::string Percent(float level) { return std::to_string(static_cast<int>(std::lround(level * 100))) + "%"; }

// A level moved by whole steps, so ten presses go from silence to full.
float Stepped(float level, float steps) {
  // Rounding the step count puts an off-step level back on the grid: 0.34 is 3.4 steps, one up
  // makes 4.4, which rounds to 4 and gives 0.4.
  return std::round(level / SettingsMenu::kVolumeStep + steps) * SettingsMenu::kVolumeStep;
}

}  // namespace

void SettingsMenu::Bind(platform::Binder<SettingsMenu>& b) {
  b.Op("MusicDown", &SettingsMenu::MusicDown)
      .Op("MusicUp", &SettingsMenu::MusicUp)
      .Op("EffectsDown", &SettingsMenu::EffectsDown)
      .Op("EffectsUp", &SettingsMenu::EffectsUp)
      .Op("ToggleMute", &SettingsMenu::ToggleMute)
      .Op("ToggleFullscreen", &SettingsMenu::ToggleFullscreen)
      .Op("ResetKeys", &SettingsMenu::ResetKeys)
      .Op("Back", &SettingsMenu::Back)
      .Op("LoadMoreMenuScene", &SettingsMenu::LoadMoreMenuScene)
      .Op("Open", &SettingsMenu::Open)
      .Field("moreMenuScene", &SettingsMenu::moreMenuScene)
      .Field("loadTime", &SettingsMenu::loadTime);
}

platform::PlayerControls* SettingsMenu::Controls() const { return engine().Get<platform::PlayerControls>(); }

void SettingsMenu::Start() {
  // Without a window there is no fullscreen and no key to change.
  const bool window = Controls() != nullptr;
  core::SetActiveAll({fullscreenButton.get(), resetKeysButton.get()}, window);
  // Refresh returns before it reaches the note when there are no controls, so this text stays.
  if (!window) SetText(keysNote.get(), "Fullscreen and the keys are set in the game's window.");
  Refresh();
}

void SettingsMenu::Update() {
  // The window takes the new key: look again once it has.
  if (const auto* controls = Controls(); controls && controls->Revision() != shownRevision_) Refresh();
}

void SettingsMenu::Refresh() {
  if (const auto* audio = core::AudioManager::instance.get(engine())) {
    SetText(musicValue.get(), Percent(audio->musicVolume));
    SetText(effectsValue.get(), Percent(audio->effectsVolume));
    SetText(muteButton.get(), audio->muted ? "SOUND: MUTED" : "SOUND: ON");
  }
  const platform::PlayerControls* controls = Controls();
  if (!controls) return;
  // Recorded on every redraw, so Update redraws once per revision and not once per frame.
  shownRevision_ = controls->Revision();
  SetText(fullscreenButton.get(), controls->Fullscreen() ? "FULLSCREEN: ON" : "FULLSCREEN: OFF");
  const int waiting = controls->Rebinding();
  for (std::size_t i = 0; i < keyButtons.size(); ++i) {
    const int action = static_cast<int>(i);
    // The index doubles as the action number, so the order of `keyButtons` matters. When no key is
    // awaited, `waiting` is negative and matches no button.
    SetText(keyButtons[i].get(), action == waiting ? "PRESS A KEY" : controls->KeyLabel(action));
  }
  SetText(keysNote.get(), waiting >= 0
                              ? "Press the new key for " + controls->ActionLabel(waiting) + " (Esc keeps the old one)."
                              : "Esc goes back and Enter goes forward on every screen.");
}

void SettingsMenu::StepLevels(float music, float effects) {
  auto* audio = core::AudioManager::instance.get(engine());
  if (!audio) return;
  // Both levels pass through Stepped, so the one moved by 0 steps is rounded to the grid too.
  audio->SetLevels(Stepped(audio->musicVolume, music), Stepped(audio->effectsVolume, effects), audio->muted);
  Refresh();
}

void SettingsMenu::MusicDown() { StepLevels(-1, 0); }
void SettingsMenu::MusicUp() { StepLevels(1, 0); }
void SettingsMenu::EffectsDown() { StepLevels(0, -1); }
void SettingsMenu::EffectsUp() { StepLevels(0, 1); }

void SettingsMenu::ToggleMute() {
  auto* audio = core::AudioManager::instance.get(engine());
  if (!audio) return;
  // The levels go back unchanged, so unmuting returns to the same volumes.
  audio->SetLevels(audio->musicVolume, audio->effectsVolume, !audio->muted);
  Refresh();
}

void SettingsMenu::ToggleFullscreen() {
  if (auto* controls = Controls()) controls->SetFullscreen(!controls->Fullscreen());
  Refresh();
}

void SettingsMenu::ResetKeys() {
  if (auto* controls = Controls()) controls->ResetKeys();
  Refresh();
}

void SettingsMenu::Open() {
  core::SetActiveAll({returnTo.get()}, false);
  core::SetActiveAll({popup.get()}, true);
  Refresh();
}

void SettingsMenu::Back() {
  // Ends a pending key change first, so that no key is still awaited after the screen is left.
  if (auto* controls = Controls(); controls && controls->Rebinding() >= 0) controls->StartRebinding(-1);
  if (popup) {
    core::SetActiveAll({popup.get()}, false);
    core::SetActiveAll({returnTo.get()}, true);
    return;
  }
  // Hidden so that it can't be pressed again during the swipe.
  core::SetActiveAll({backButton.get()}, false);
  // The op name must match the one registered in Bind.
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMoreMenuScene", loadTime);
}

void SettingsMenu::LoadMoreMenuScene() { engine().LoadScene(moreMenuScene); }

// Refresh shows the prompt on `keyButtons[action]`, so this row's `action` must equal its button's
// place in that list.
void KeyBindingRow::Rebind() {
  if (auto* controls = engine().Get<platform::PlayerControls>()) controls->StartRebinding(action);
}

}  // namespace menus
