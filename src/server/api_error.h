/*
 * Gives each refusal an HTTP status, a numeric code, a name and a message in one throwable value.
 * Request handlers throw what the static factories return, and BackendServer::Refusal catches it
 * ahead of other exceptions and passes it to ErrorReply. Store failures arrive there as other
 * exception types, and their fault kind selects the matching factory.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace server {

// A request the server refuses: becomes the status code and the body
// {"error": {"code", "name", "message"}}.
class ApiError : public std::runtime_error {
 public:
  // Not explicit on purpose: most factories return a braced list, which needs an implicit
  // constructor. The message lives in the base class and is read through what().
  ApiError(int status, int code, std::string name, const std::string& message)
      : std::runtime_error(message), status_(status), code_(code), name_(std::move(name)) {}
  int status() const { return status_; }
  int code() const { return code_; }
  const std::string& name() const { return name_; }
  // Seconds for a Retry-After header; 0: none.
  int retryAfter() const { return retryAfter_; }
  // Returns a changed copy, so it chains onto a temporary: StoreReadOnly() yields a 503 whose
  // retryAfter() is 5.
  ApiError RetryAfter(int seconds) const {
    ApiError copy = *this;
    copy.retryAfter_ = seconds;
    return copy;
  }

  static ApiError InvalidRequest(const std::string& message) { return {400, 1000, "InvalidRequest", message}; }
  static ApiError InvalidParameter(const std::string& message) { return {400, 1001, "InvalidParameter", message}; }
  static ApiError NotAuthenticated(const std::string& message) { return {401, 1010, "NotAuthenticated", message}; }
  static ApiError AccountNotFound() {
    return {404, 1020, "AccountNotFound", "no account has this custom identifier and createAccount is false"};
  }
  static ApiError InvalidDisplayName(const std::string& message) { return {400, 1030, "InvalidDisplayName", message}; }
  static ApiError NameNotAvailable() {
    return {409, 1031, "NameNotAvailable", "another player already has this display name, or one that looks the same"};
  }
  static ApiError UnknownStatistic(const std::string& name) {
    return {400, 1040, "UnknownStatistic", "statistic \"" + name + "\" is not configured on this server"};
  }
  // 403 rather than 401, as the session itself was accepted. The online rating gets this even when
  // no relay credential is configured.
  static ApiError WitnessedStatistic(const std::string& name) {
    return {403, 1041, "WitnessedStatistic",
            "statistic \"" + name +
                "\" is recorded from the matches the relay witnesses on this server; a device may not post it"};
  }
  // Also the answer when the server has no credential configured, since no caller can then prove
  // itself.
  static ApiError NotTheRelay() {
    return {401, 1011, "NotTheRelay", "match results are taken from duel-relay alone, with the service credential"};
  }
  static ApiError TooManyRequests() {
    return {429, 1050, "TooManyRequests", "too many logins from this address; try again shortly"};
  }
  static ApiError PayloadTooLarge() { return {413, 1060, "PayloadTooLarge", "the request body is too large"}; }
  static ApiError NotFound() { return {404, 1070, "NotFound", "no such route"}; }
  // The fallback for unclassified failures: the details go to stderr and the client sees only this
  // fixed text.
  static ApiError Internal() { return {500, 1099, "InternalError", "the server could not complete the request"}; }
  // The store could not do the work now; nothing was changed.
  static ApiError StoreUnavailable() {
    return ApiError(503, 1080, "StoreUnavailable", "the store cannot be reached at the moment; try again shortly")
        .RetryAfter(1);
  }
  static ApiError StoreReadOnly() {
    return ApiError(503, 1081, "StoreReadOnly", "the store cannot be written at the moment; try again shortly")
        .RetryAfter(5);
  }
  static ApiError InsufficientStorage() {
    return {507, 1082, "InsufficientStorage", "the store's disk is full; the change was not made"};
  }
  // Thrown before the session is looked at, so even a bad token gets 503 during start-up.
  static ApiError Starting() {
    return ApiError(503, 1083, "Starting", "the service is starting; try again shortly").RetryAfter(1);
  }

 private:
  int status_;
  int code_;
  std::string name_;
  int retryAfter_ = 0;
};

}  // namespace server
