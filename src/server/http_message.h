#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace server {

// One request as the routes see it, independent of the HTTP library.
struct HttpRequest {
  std::string method;
  // The path as sent (still percent-encoded); the query is in `params`, decoded.
  std::string path;
  std::multimap<std::string, std::string> params;
  std::string authorization;
  std::string body;
  std::string remoteAddress;
};

struct HttpReply {
  int status = 200;
  std::string contentType;
  std::string body;
  // Further header fields (Retry-After and the like).
  std::vector<std::pair<std::string, std::string>> headers{};
};

}  // namespace server
