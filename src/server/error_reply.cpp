#include "server/error_reply.h"

#include <nlohmann/json.hpp>

namespace server {

HttpReply ErrorReply(const ApiError& error) {
  nlohmann::json body = {{"error", {{"code", error.code()}, {"name", error.name()}, {"message", error.what()}}}};
  HttpReply reply{error.status(), "application/json", body.dump(), {}};
  if (error.retryAfter() > 0) reply.headers.emplace_back("Retry-After", std::to_string(error.retryAfter()));
  return reply;
}

}  // namespace server
