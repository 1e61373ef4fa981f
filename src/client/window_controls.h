#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "client/key_bindings.h"
#include "platform/input/player_controls.h"

namespace platform {
class StoredSettings;
}

namespace client {

// The player's controls of the window, as the settings screen sees them:
// fullscreen and the changeable keys, kept in the stored settings once a
// store is attached (a window without one keeps them for the run).
class WindowControls : public platform::PlayerControls {
 public:
  // The stored settings' key for fullscreen (1 on, 0 off).
  static constexpr const char* kFullscreenKey = "fullscreen";
  // Applies a fullscreen change to the window; tells whether it is fullscreen.
  using ApplyFn = std::function<void(bool on)>;
  using IsFn = std::function<bool()>;

  WindowControls(ApplyFn apply, IsFn is) : apply_(std::move(apply)), is_(std::move(is)) {}

  // Loads the keys (and whether the store asks for fullscreen) from `store`,
  // and keeps every later change there.
  void Attach(platform::StoredSettings& store, const KeyBindings::LogFn& log);
  // Whether the attached store asks for fullscreen.
  bool StoredFullscreen() const;

  const KeyBindings& keys() const { return keys_; }
  // While an action waits for its key, the key pressed is taken here: true
  // when it was (the game does not see it).
  bool TakeKey(SDL_Keycode key);

  bool Fullscreen() const override { return is_(); }
  void SetFullscreen(bool on) override;
  int ActionCount() const override { return KeyBindings::kCount; }
  std::string ActionLabel(int action) const override;
  std::string KeyLabel(int action) const override;
  void StartRebinding(int action) override;
  int Rebinding() const override { return rebinding_; }
  void ResetKeys() override;
  int Revision() const override { return revision_; }

 private:
  void Changed();

  ApplyFn apply_;
  IsFn is_;
  KeyBindings keys_;
  platform::StoredSettings* store_ = nullptr;
  int rebinding_ = -1;
  int revision_ = 0;
};

}  // namespace client
