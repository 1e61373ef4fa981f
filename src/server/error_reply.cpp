#include "server/error_reply.h"

#include <nlohmann/json.hpp>

namespace server {

HttpReply ErrorReply(const ApiError& error) {
  nlohmann::json body = {{"error", {{"code", error.code()}, {"name", error.name()}, {"message", error.what()}}}};
  return {error.status(), "application/json", body.dump()};
}

}  // namespace server
