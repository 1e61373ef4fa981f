#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Reachability { kNotReachable, kCarrierData, kLocalNetwork };

// What the game asks of the phone it runs on.
class Device {
 public:
  virtual ~Device() = default;
  virtual std::string UniqueIdentifier() = 0;
  virtual Reachability InternetReachability() const = 0;
  virtual bool IsIPhone() const = 0;
  // Opens an http or https address in the player's browser; anything else is
  // refused (and logged). Returns whether the address was handed on.
  virtual bool OpenURL(std::string_view url) = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void Vibrate() = 0;
  // The platform log: diagnostic lines the game writes.
  virtual void Log(std::string_view line) = 0;
};

// True for an absolute http:// or https:// address with a host and no
// characters that could be read as anything but part of the address.
bool IsSafeWebAddress(std::string_view url);

}  // namespace platform
