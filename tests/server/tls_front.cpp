/*
 * Makes a certificate by running openssl in a shell, and relays HTTPS requests to a plain HTTP
 * port on loopback. The constructor loads the certificate, installs one handler for both methods,
 * binds, and only then starts the listening thread, so port() is settled before a caller can read
 * it.
 */
#include "server/tls_front.h"

#include <httplib.h>

#include <cstdlib>
#include <stdexcept>

namespace server_test {
namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

Certificate MakeSelfSigned(const std::filesystem::path& folder, const std::string& name,
                           const std::string& subjectAltName) {
  Certificate c{folder / (name + ".crt"), folder / (name + ".key")};
  const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                              "-subj /CN=" + name + " -addext " + Quoted("subjectAltName=" + subjectAltName) +
                              " -keyout " + Quoted(c.key.string()) + " -out " + Quoted(c.cert.string()) +
                              " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
  return c;
}

TlsFront::TlsFront(const Certificate& certificate, int servicePort, int keepAliveSeconds)
    : server_(std::make_unique<httplib::SSLServer>(certificate.cert.c_str(), certificate.key.c_str())) {
  if (!server_->is_valid()) throw std::runtime_error("the TLS front cannot load its certificate");
  server_->set_keep_alive_timeout(keepAliveSeconds);
  // Captures the port by value, since the handler runs long after the constructor's arguments are
  // gone.
  auto pass = [servicePort](const httplib::Request& request, httplib::Response& response) {
    httplib::Client service("127.0.0.1", servicePort);
    httplib::Headers headers;
    if (request.has_header("Authorization")) headers.emplace("Authorization", request.get_header_value("Authorization"));
    // `target` still carries the query string, which `path` would lose.
    auto result = request.method == "GET"
                      ? service.Get(request.target.c_str(), headers)
                      : service.Post(request.target.c_str(), headers, request.body,
                                     request.get_header_value("Content-Type").c_str());
    // Empty only when no HTTP answer arrived, such as on a refused connection; a 404 or 500 from
    // the service is a result and passes through unchanged.
    if (!result) {
      response.status = 502;
      return;
    }
    response.status = result->status;
    response.set_content(result->body, result->get_header_value("Content-Type").c_str());
  };
  server_->Get(".*", pass);
  server_->Post(".*", pass);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the TLS front cannot listen");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

TlsFront::~TlsFront() {
  // Makes listen_after_bind() return; without it join() would wait forever.
  server_->stop();
  thread_.join();
}

}  // namespace server_test
