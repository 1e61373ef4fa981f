#include "server/error_reply.h"

#include <nlohmann/json.hpp>

namespace server {

HttpReply ErrorReply(const ApiError& error) {
  nlohmann::json body = {{"error", {{"code", error.code()}, {"name", error.name()}, {"message", error.what()}}}};
  // A message may quote what the client sent; bytes that are no UTF-8 become
  // U+FFFD rather than an exception that would leave the request unanswered.
  return {error.status(), "application/json", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

}  // namespace server
