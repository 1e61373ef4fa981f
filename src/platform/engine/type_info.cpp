#include "platform/engine/type_info.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

const TypeInfo::Operation* TypeInfo::FindOperation(std::string_view op) const {
  auto it = operations_.find(op);
  return it == operations_.end() ? nullptr : &it->second;
}

const TypeInfo::Field* TypeInfo::FindField(std::string_view field) const {
  auto it = fields_.find(field);
  return it == fields_.end() ? nullptr : &it->second;
}

std::string FormatFieldValue(bool v) { return v ? "true" : "false"; }
std::string FormatFieldValue(int v) { return std::to_string(v); }
std::string FormatFieldValue(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  return buf;
}
std::string FormatFieldValue(const std::string& v) { return v; }

bool ParseFieldValue(std::string_view text, bool& out) {
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

bool ParseFieldValue(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size();
}

bool ParseFieldValue(std::string_view text, float& out) {
  std::string copy(text);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ParseFieldValue(std::string_view text, std::string& out) {
  out = std::string(text);
  return true;
}

}  // namespace platform
