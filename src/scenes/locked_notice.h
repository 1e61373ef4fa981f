#pragma once

// A tap on a locked look-alike says how it unlocks: a short notice above the
// button, in the screen's panel style, gone after a few seconds. It changes
// nothing of the game.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace scenes {

// The screen's one notice strip, hidden until a locked button is tapped.
class LockedNotice : public platform::Behaviour<LockedNotice> {
 public:
  static constexpr const char* kTypeName = "LockedNotice";
  static constexpr float kSeconds = 2.5f;

  // Shows `words` above `button`, kept on the screen, for kSeconds of
  // unscaled time (a paused screen still reads it).
  void Tell(const std::string& words, const platform::GameObject& button);
  void Update() override;

  platform::Ref<platform::TextLabel> label;

 private:
  float left_ = 0;
};

// On a locked button: what it takes to unlock it, told through the notice.
class LockedHint : public platform::Behaviour<LockedHint> {
 public:
  static constexpr const char* kTypeName = "LockedHint";

  void Tap();
  static void Bind(platform::Binder<LockedHint>& b) { b.Op("Tap", &LockedHint::Tap); }

  platform::Ref<LockedNotice> notice;
  std::string words;
};

}  // namespace scenes
