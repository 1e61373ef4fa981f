/*
 * Stores the operations and fields a component class registers by name, and converts field values
 * to and from text. AddOperation and AddField first pass through Claim, which records the place of
 * registration and throws on a repeated name. The Parse functions return false when the text as a
 * whole does not fit the type.
 */
#include "platform/engine/type_info.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace platform {

std::string DescribePlace(const std::source_location& where) {
  return std::string(where.file_name()) + ":" + std::to_string(where.line());
}

void TypeInfo::Claim(std::map<std::string, std::source_location, std::less<>>& places, const char* what,
                     const std::string& name, const std::source_location& where) const {
  // An existing entry is left untouched by emplace, so on a duplicate the iterator still gives the
  // first registration's place.
  auto [it, fresh] = places.emplace(name, where);
  if (!fresh) {
    throw std::logic_error(std::string(what) + " " + name + " of " + name_ + " registered twice: at " +
                           DescribePlace(it->second) + " and at " + DescribePlace(where));
  }
}

void TypeInfo::AddOperation(std::string name, Operation op, std::source_location where) {
  // Comes first because it can throw, leaving operations_ unchanged, and because the name is moved
  // away on the next line.
  Claim(operationPlaces_, "operation", name, where);
  operations_.emplace(std::move(name), std::move(op));
}

void TypeInfo::AddField(std::string name, Field field, std::source_location where) {
  Claim(fieldPlaces_, "field", name, where);
  fields_.emplace(std::move(name), std::move(field));
}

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
  // The whole text must be used: "12a" yields 12 but stops at the a, so it fails. A number too
  // large for int fails through ec.
  return ec == std::errc{} && ptr == text.data() + text.size();
}

bool ParseFieldValue(std::string_view text, float& out) {
  // strtof needs a terminated string, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  // Refuses "inf" and "nan", which strtof accepts, and values such as "1e99" that overflow to
  // infinity.
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ParseFieldValue(std::string_view text, std::string& out) {
  out = std::string(text);
  return true;
}

}  // namespace platform
