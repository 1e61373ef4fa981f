#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace server_test {

// A self-signed certificate made with the openssl command: `cert` is both the
// server's certificate and the authority a client trusts for it.
struct Certificate {
  std::filesystem::path cert;
  std::filesystem::path key;
};
// `subjectAltName` as openssl writes it, e.g. "IP:127.0.0.1,DNS:localhost".
// Throws when openssl fails.
Certificate MakeSelfSigned(const std::filesystem::path& folder, const std::string& name,
                           const std::string& subjectAltName);

// HTTPS on a loopback port in front of a plain-HTTP service on another, as a
// load balancer that ends TLS stands in front of duel-backend: every GET and
// POST is passed on with its Authorization header and body.
class TlsFront {
 public:
  // An idle keep-alive connection is closed after `keepAliveSeconds`.
  TlsFront(const Certificate& certificate, int servicePort, int keepAliveSeconds = 5);
  ~TlsFront();
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  int port() const { return port_; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace server_test
