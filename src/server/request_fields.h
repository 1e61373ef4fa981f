#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace server {

// Reading a request strictly: each helper throws ApiError (400) naming the
// field when it is missing or of the wrong type.
nlohmann::json ParseJsonObject(const std::string& body);
std::string RequireString(const nlohmann::json& object, const char* field);
bool OptionalBool(const nlohmann::json& object, const char* field, bool fallback);
std::int32_t RequireInt32(const nlohmann::json& value, const std::string& what);

// A whole-number query parameter within [min, max]; `fallback` when absent.
std::int64_t QueryInteger(const std::multimap<std::string, std::string>& params, const char* name,
                          std::int64_t fallback, std::int64_t min, std::int64_t max);

}  // namespace server
