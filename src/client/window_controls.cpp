/*
 * Keeps the player's fullscreen choice and key bindings, writing changes to the stored settings
 * once a store is attached. Rebinding takes two steps: StartRebinding marks an action as waiting,
 * then TakeKey swallows keys until one is bound or the wait is cancelled. The revision number
 * grows with each change, so a reader can compare it to know when to refresh.
 */
#include "client/window_controls.h"

#include "platform/storage/stored_settings.h"

namespace client {

void WindowControls::Attach(platform::StoredSettings& store, const KeyBindings::LogFn& log) {
  store_ = &store;
  keys_.Load(store, log);
  ++revision_;
}

bool WindowControls::StoredFullscreen() const { return store_ && store_->GetInt(kFullscreenKey) == 1; }

void WindowControls::SetFullscreen(bool on) {
  apply_(on);
  if (store_) store_->SetInt(kFullscreenKey, on ? 1 : 0);
  ++revision_;
}

std::string WindowControls::ActionLabel(int action) const {
  if (action < 0 || action >= KeyBindings::kCount) return {};
  return KeyBindings::kRows[static_cast<std::size_t>(action)].label;
}

std::string WindowControls::KeyLabel(int action) const {
  if (action < 0 || action >= KeyBindings::kCount) return {};
  return KeyBindings::NameOf(keys_.KeyOf(action));
}

void WindowControls::StartRebinding(int action) {
  // An action out of range leaves none waiting, which also ends a wait already begun.
  rebinding_ = action >= 0 && action < KeyBindings::kCount ? action : -1;
  ++revision_;
}

bool WindowControls::TakeKey(SDL_Keycode key) {
  if (rebinding_ < 0) return false;
  // Cancelling keeps the old binding, and the key is still taken.
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
    rebinding_ = -1;
    ++revision_;
    return true;
  }
  // Another fixed key (Enter, F11) or one SDL cannot name: keep waiting.
  if (!keys_.Bind(rebinding_, key)) return true;
  rebinding_ = -1;
  Changed();
  return true;
}

void WindowControls::ResetKeys() {
  keys_.Reset();
  rebinding_ = -1;
  Changed();
}

void WindowControls::Changed() {
  if (store_) keys_.Store(*store_);
  ++revision_;
}

}  // namespace client
