/*
 * Splits the backend's URL into scheme, host, port and path prefix, and opens HTTP clients from
 * the result. Parse keeps an IPv6 host without its brackets, and OpenClient puts them back.
 */
#include "relay/backend_endpoint.h"

#include <httplib.h>

#include <stdexcept>

namespace relay {

BackendEndpoint BackendEndpoint::Parse(const std::string& url, std::string caFile) {
  const auto fail = [] { return std::invalid_argument("--backend needs http://HOST:PORT or https://HOST:PORT"); };
  BackendEndpoint out;
  out.https = url.rfind("https://", 0) == 0;
  if ((!out.https && url.rfind("http://", 0) != 0) || url.find('@') != std::string::npos) throw fail();
  if (out.https) out.port = 443;
  out.caFile = std::move(caFile);
  std::string rest = url.substr(out.https ? 8 : 7);
  // The path is cut off before the port is looked for, so a colon in the path is not mistaken for
  // one. Trailing slashes go because routes bring their own: "/duel/" becomes "/duel".
  if (auto slash = rest.find('/'); slash != std::string::npos) {
    out.pathPrefix = rest.substr(slash);
    while (!out.pathPrefix.empty() && out.pathPrefix.back() == '/') out.pathPrefix.pop_back();
    rest.resize(slash);
  }
  // A last colon with a bracket after it belongs to an IPv6 address: "[::1]" has no port,
  // "[::1]:8080" has 8080.
  if (auto colon = rest.rfind(':'); colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    // At most five digits, so stoi cannot overflow; 99999 gets past here and fails the range
    // check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) throw fail();
    out.port = std::stoi(port);
    if (out.port < 1 || out.port > 65535) throw fail();
    rest.resize(colon);
  }
  if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  if (rest.empty()) throw fail();
  out.host = rest;
  return out;
}

std::unique_ptr<httplib::Client> BackendEndpoint::OpenClient() const {
  const std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  auto client = std::make_unique<httplib::Client>((https ? "https://" : "http://") + hostPart + ":" +
                                                  std::to_string(port));
  if (https) {
    client->enable_server_certificate_verification(true);
    if (!caFile.empty()) client->set_ca_cert_path(caFile);
  }
  client->set_connection_timeout(2, 0);
  client->set_read_timeout(3, 0);
  client->set_write_timeout(3, 0);
  return client;
}

}  // namespace relay
