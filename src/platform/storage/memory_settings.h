/*
 * Holds the values in a sorted map from key to int or float, beside a single dirty flag. Save
 * writes nothing here and just clears that flag. A derived store can swap in a whole map through
 * Replace, which leaves the flag as it was, so marking the contents clean is a separate step.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/storage/stored_settings.h"

namespace platform {

// Settings held in memory only: tests, and the base of the file store.
class MemorySettings : public StoredSettings {
 public:
  using Value = std::variant<int, float>;

  int GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key) const override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void Save() override { dirty_ = false; }
  bool Dirty() const override { return dirty_; }

  std::optional<Value> Get(std::string_view key) const;
  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

 protected:
  void Replace(std::map<std::string, Value, std::less<>> values) { values_ = std::move(values); }
  void MarkClean() { dirty_ = false; }

 private:
  // std::less<> lets a string_view key be looked up without first building a std::string.
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace platform
