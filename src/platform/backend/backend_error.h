#pragma once

#include <string>

namespace platform {

// Why a backend request failed. `httpStatus` is 0 when no reply arrived
// (no connection, time-out, unreadable reply).
class BackendError {
 public:
  BackendError() = default;
  BackendError(std::string request, int httpStatus, std::string errorName, std::string errorMessage, int errorCode = 0)
      : request(std::move(request)),
        httpStatus(httpStatus),
        errorName(std::move(errorName)),
        errorMessage(std::move(errorMessage)),
        errorCode(errorCode) {}

  // One line for the log: the request, the HTTP status, the server's error
  // name and message.
  std::string ReportText() const;

  std::string request;
  int httpStatus = 0;
  std::string errorName;
  std::string errorMessage;
  int errorCode = 0;
};

}  // namespace platform
