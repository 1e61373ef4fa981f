#pragma once

#include <stdexcept>
#include <string>

namespace server {

// A request the server refuses: becomes the status code and the body
// {"error": {"code", "name", "message"}}.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, int code, std::string name, const std::string& message)
      : std::runtime_error(message), status_(status), code_(code), name_(std::move(name)) {}
  int status() const { return status_; }
  int code() const { return code_; }
  const std::string& name() const { return name_; }

  static ApiError InvalidRequest(const std::string& message) { return {400, 1000, "InvalidRequest", message}; }
  static ApiError InvalidParameter(const std::string& message) { return {400, 1001, "InvalidParameter", message}; }
  static ApiError NotAuthenticated(const std::string& message) { return {401, 1010, "NotAuthenticated", message}; }
  static ApiError AccountNotFound() {
    return {404, 1020, "AccountNotFound", "no account has this custom identifier and createAccount is false"};
  }
  static ApiError InvalidDisplayName(const std::string& message) { return {400, 1030, "InvalidDisplayName", message}; }
  static ApiError NameNotAvailable() {
    return {409, 1031, "NameNotAvailable", "another player already has this display name (ignoring case)"};
  }
  static ApiError UnknownStatistic(const std::string& name) {
    return {400, 1040, "UnknownStatistic", "statistic \"" + name + "\" is not configured on this server"};
  }
  static ApiError TooManyRequests() {
    return {429, 1050, "TooManyRequests", "too many logins from this address; try again shortly"};
  }
  static ApiError PayloadTooLarge() { return {413, 1060, "PayloadTooLarge", "the request body is too large"}; }
  static ApiError NotFound() { return {404, 1070, "NotFound", "no such route"}; }
  static ApiError Internal() { return {500, 1099, "InternalError", "the server could not complete the request"}; }

 private:
  int status_;
  int code_;
  std::string name_;
};

}  // namespace server
