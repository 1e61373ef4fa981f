/*
 * Checks and converts request input, both JSON bodies and query parameters, and throws ApiError at
 * the first mismatch. ParseJsonObject comes first, the field helpers then read from the object it
 * returns, and QueryInteger works on already decoded parameters.
 */
#include "server/request_fields.h"

#include <charconv>
#include <limits>

#include "server/api_error.h"

namespace server {

nlohmann::json ParseJsonObject(const std::string& body) {
  // The final false makes the parser return a discarded value instead of throwing its own
  // exception, so callers see an ApiError.
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) throw ApiError::InvalidRequest("the request body is not valid JSON");
  if (!parsed.is_object()) throw ApiError::InvalidRequest("the request body must be a JSON object");
  return parsed;
}

// A null field is reported as the wrong type, not as missing. An empty string passes.
std::string RequireString(const nlohmann::json& object, const char* field) {
  auto it = object.find(field);
  if (it == object.end()) throw ApiError::InvalidParameter(std::string("missing field \"") + field + "\"");
  if (!it->is_string()) throw ApiError::InvalidParameter(std::string("field \"") + field + "\" must be a string");
  return it->get<std::string>();
}

bool OptionalBool(const nlohmann::json& object, const char* field, bool fallback) {
  auto it = object.find(field);
  // An explicit null counts as absent, but 0 or "true" is refused.
  if (it == object.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) throw ApiError::InvalidParameter(std::string("field \"") + field + "\" must be true or false");
  return it->get<bool>();
}

std::int32_t RequireInt32(const nlohmann::json& value, const std::string& what) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Tested first because is_number_integer also holds for unsigned values. The parser stores
  // non-negative numbers as unsigned, so 3000000000 is refused here, before any narrowing.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMax)) throw ApiError::InvalidParameter(what + " is outside the 32-bit range");
    return static_cast<std::int32_t>(v);
  }
  // Negative numbers arrive here: -2147483648 passes and -2147483649 does not. A number written as
  // 1.0 is floating point and falls through to the error.
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < kMin || v > kMax) throw ApiError::InvalidParameter(what + " is outside the 32-bit range");
    return static_cast<std::int32_t>(v);
  }
  throw ApiError::InvalidParameter(what + " must be a whole number");
}

// The fallback is returned as is, without the range check.
std::int64_t QueryInteger(const std::multimap<std::string, std::string>& params, const char* name,
                          std::int64_t fallback, std::int64_t min, std::int64_t max) {
  auto it = params.find(name);
  if (it == params.end()) return fallback;
  const std::string& text = it->second;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12abc" stops after 12 and is refused, as are "+5" and
  // numbers too large for 64 bits.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    throw ApiError::InvalidParameter(std::string("query parameter \"") + name + "\" must be a whole number");
  }
  if (value < min || value > max) {
    throw ApiError::InvalidParameter(std::string("query parameter \"") + name + "\" must be from " +
                                     std::to_string(min) + " to " + std::to_string(max));
  }
  return value;
}

}  // namespace server
