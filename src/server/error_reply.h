#pragma once

#include "server/api_error.h"
#include "server/http_message.h"

namespace server {

// The status and {"error": {"code", "name", "message"}} body of a refusal.
HttpReply ErrorReply(const ApiError& error);

}  // namespace server
