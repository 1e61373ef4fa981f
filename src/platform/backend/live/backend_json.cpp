/*
 * Builds the JSON bodies of backend requests and turns reply texts into the game's structs. The
 * parsers start at ParseObject and read fields through small helpers, which throw
 * std::runtime_error when a required field is missing or of the wrong type, so a caller gets a
 * usable result or an exception. ErrorFromReply stands apart: it also takes bodies that are not
 * JSON and falls back to their text. No state is kept between calls, so several worker threads can
 * parse at once.
 */
#include "platform/backend/live/backend_json.h"

#include <limits>
#include <stdexcept>

namespace platform {
namespace {

using nlohmann::json;

json ParseObject(const std::string& body) {
  // With exceptions turned off, broken JSON comes back as a discarded value, so broken text and
  // valid JSON such as [] end in the same runtime_error.
  json parsed = json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) throw std::runtime_error("the reply is not a JSON object");
  return parsed;
}

std::string String(const json& object, const char* field) {
  auto it = object.find(field);
  if (it == object.end() || !it->is_string())
    throw std::runtime_error(std::string("reply lacks text \"") + field + "\"");
  return it->get<std::string>();
}

std::int32_t Int32(const json& object, const char* field) {
  auto it = object.find(field);
  // A number written with a fraction, such as 3.0, is a float to the parser and is refused.
  if (it == object.end() || !it->is_number_integer()) {
    throw std::runtime_error(std::string("reply lacks number \"") + field + "\"");
  }
  // Read as 64 bits first, so that 2147483648 is refused below instead of wrapping to a negative
  // number in the cast.
  auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    throw std::runtime_error(std::string("reply number \"") + field + "\" is out of range");
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::string> OptionalString(const json& object, const char* field) {
  auto it = object.find(field);
  // Missing and null both mean absent; a value of another type still throws.
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(std::string("reply field \"") + field + "\" is not text");
  return it->get<std::string>();
}

std::optional<std::int32_t> OptionalInt32(const json& object, const char* field) {
  // Absence is settled before Int32 is called, because Int32 throws on a missing or null field.
  if (!object.contains(field) || object[field].is_null()) return std::nullopt;
  return Int32(object, field);
}

}  // namespace

json LoginBody(const LoginRequest& request) {
  json body = {{"customId", request.customId}, {"createAccount", request.createAccount}};
  if (request.infoRequestParameters) body["getPlayerProfile"] = request.infoRequestParameters->getPlayerProfile;
  return body;
}

json StatisticsBody(const std::vector<StatisticUpdate>& statistics) {
  // Made an array from the start: a default json is null, and an empty vector would then send null
  // instead of [].
  json list = json::array();
  for (const auto& s : statistics) list.push_back({{"name", s.statisticName}, {"value", s.value}});
  return {{"statistics", list}};
}

std::pair<LoginResult, std::string> ParseLoginReply(const std::string& body) {
  json reply = ParseObject(body);
  LoginResult result;
  result.accountId = String(reply, "accountId");
  std::string token = String(reply, "sessionToken");
  auto created = reply.find("newlyCreated");
  // A missing or non-boolean flag reads as false and does not fail the login.
  result.newlyCreated = created != reply.end() && created->is_boolean() && created->get<bool>();
  auto profile = reply.find("profile");
  // No profile object leaves result.profile empty, while an object without a name gives a profile
  // whose displayName is empty, so readers must check both levels.
  if (profile != reply.end() && profile->is_object()) {
    result.profile = PlayerProfile{OptionalString(*profile, "displayName")};
  }
  return {result, token};
}

UpdateDisplayNameResult ParseDisplayNameReply(const std::string& body) {
  return UpdateDisplayNameResult{String(ParseObject(body), "displayName")};
}

// The parsed object is dropped; the call is made for its throw on a bad body.
void ParseEmptyReply(const std::string& body) { ParseObject(body); }

std::string ParseRelayTicketReply(const std::string& body) { return String(ParseObject(body), "ticket"); }

LeaderboardResult ParseLeaderboardReply(const std::string& body) {
  json reply = ParseObject(body);
  auto entries = reply.find("entries");
  if (entries == reply.end() || !entries->is_array()) throw std::runtime_error("reply lacks list \"entries\"");
  LeaderboardResult result;
  // One bad entry throws and so rejects the whole list; an empty array is a valid, empty result.
  for (const auto& entry : *entries) {
    if (!entry.is_object()) throw std::runtime_error("a leaderboard entry is not an object");
    result.entries.push_back(LeaderboardEntry{Int32(entry, "position"), OptionalString(entry, "displayName"),
                                              String(entry, "accountId"), Int32(entry, "value"),
                                              OptionalInt32(entry, "alsoValue")});
  }
  return result;
}

BackendError ErrorFromReply(const std::string& request, int status, const std::string& body) {
  json reply = json::parse(body, nullptr, false);
  if (reply.is_object() && reply.contains("error") && reply["error"].is_object()) {
    const json& error = reply["error"];
    // Missing fields get defaults: {"error": {}} becomes UnknownError with an empty message and
    // code 0.
    return BackendError(request, status, error.value("name", std::string("UnknownError")),
                        error.value("message", std::string()), error.value("code", 0));
  }
  // Any other body, such as a proxy's HTML page, is quoted up to its first 200 bytes.
  std::string text = body.substr(0, 200);
  return BackendError(request, status, "HttpError", text.empty() ? "the backend gave no reason" : text);
}

}  // namespace platform
