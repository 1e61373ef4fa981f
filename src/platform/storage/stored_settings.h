#pragma once

#include <string>
#include <string_view>

namespace platform {

// The persistent key-value store of the game's progress. A key holds one
// integer or one float; a missing integer reads 0 and a missing float 0.0.
class StoredSettings {
 public:
  virtual ~StoredSettings() = default;
  virtual int GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Writes what changed to lasting storage; a store with nothing to write does nothing.
  virtual void Save() = 0;
  // True while a change has not been saved yet.
  virtual bool Dirty() const = 0;
};

}  // namespace platform
