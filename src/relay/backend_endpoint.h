#pragma once

#include <memory>
#include <string>

namespace httplib {
class Client;
}

namespace relay {

// Where duel-backend answers the relay's ticket checks: the one place that
// reads --backend, so that another scheme (a load balancer's HTTPS) is added
// here and nowhere else.
struct BackendEndpoint {
  std::string host;
  int port = 80;
  // Put before every route: a backend served under a path.
  std::string pathPrefix;

  // http://HOST[:PORT][/PATH]; throws std::invalid_argument naming the
  // option's form. No user part: it could only carry a secret, which would
  // end up in logs.
  static BackendEndpoint Parse(const std::string& url);

  // A client with the relay's time-outs: short, since a player waits on it.
  std::unique_ptr<httplib::Client> OpenClient() const;
};

}  // namespace relay
