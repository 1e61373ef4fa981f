#pragma once

#include <string>

namespace platform {

// What a desktop player sets of the window and its keys: fullscreen, and one
// key for each of the game's key actions. The window client implements it and
// keeps the choices in the stored settings; a run with no window has none.
class PlayerControls {
 public:
  virtual ~PlayerControls() = default;

  virtual bool Fullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;

  // The actions whose key can be changed, from 0.
  virtual int ActionCount() const = 0;
  // How an action is shown ("ATTACK HIGH") and the name of its key ("E").
  virtual std::string ActionLabel(int action) const = 0;
  virtual std::string KeyLabel(int action) const = 0;
  // The next key pressed becomes the action's; Escape gives up the change.
  // The keys that go back and forward (Escape, Enter) are never taken.
  virtual void StartRebinding(int action) = 0;
  // The action waiting for its key, or -1.
  virtual int Rebinding() const = 0;
  virtual void ResetKeys() = 0;
  // Grows with every change of a key, so a screen knows when to look again.
  virtual int Revision() const = 0;
};

}  // namespace platform
