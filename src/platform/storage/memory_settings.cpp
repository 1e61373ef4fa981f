/*
 * Keeps settings in one map where a key holds either an int or a float, and tracks whether
 * anything changed since the last save. Setters raise the dirty flag only on a real change, which
 * lets a subclass skip needless writes.
 */
#include "platform/storage/memory_settings.h"

namespace platform {

// A missing key and one holding a float both give 0; Get tells them apart.
int MemorySettings::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

void MemorySettings::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // The comparison includes the type: setting int 1 over a stored float 1.0 is a change and
  // replaces it.
  if (it != values_.end() && it->second == Value(value)) return;
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

float MemorySettings::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : 0.0f;
}

void MemorySettings::SetFloat(std::string_view key, float value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == Value(value)) return;
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

bool MemorySettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<MemorySettings::Value> MemorySettings::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
