/*
 * Builds the log line, with fallback words for missing parts: a default error for "Login" gives
 * "Login failed: no reply UnknownError".
 */
#include "platform/backend/backend_error.h"

namespace platform {

std::string BackendError::ReportText() const {
  std::string report = request + " failed: ";
  report += httpStatus > 0 ? "HTTP " + std::to_string(httpStatus) : std::string("no reply");
  report += " " + (errorName.empty() ? std::string("UnknownError") : errorName);
  if (!errorMessage.empty()) report += ": " + errorMessage;
  return report;
}

}  // namespace platform
