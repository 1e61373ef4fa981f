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
  bool https = false;
  std::string host;
  int port = 80;
  // PEM file of the authority of an https:// backend; empty: the system's.
  std::string caFile;
  // Put before every route: a backend served under a path.
  std::string pathPrefix;

  // http[s]://HOST[:PORT][/PATH]; throws std::invalid_argument naming the
  // option's form. No user part: it could only carry a secret, which would
  // end up in logs.
  static BackendEndpoint Parse(const std::string& url, std::string caFile = {});

  // A client with the relay's time-outs: short, since a player waits on it.
  // Over https:// the certificate and its host name are always checked.
  std::unique_ptr<httplib::Client> OpenClient() const;
};

}  // namespace relay
