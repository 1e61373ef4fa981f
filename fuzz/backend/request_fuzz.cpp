// Fuzz target of duel-backend's request reading and routes. The input is what
// a client sends on one connection: one or more HTTP requests, parsed by Beast
// as the connection parses them, turned into the routes' request by the same
// function and served by a real BackendServer over a temporary SQLite store.
// "$TOKEN" in the input stands for the session token of a logged-in player,
// so that the routes behind the login are reached too.
//
// Beyond the sanitizers it checks what every client may rely on: each request
// gets exactly one reply, with a status code, and a JSON body where it says
// so; refusals carry the error body; and no input makes an internal error. A
// request left unanswered shows as a time-out of the fuzzer.
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "server/backend_server.h"
#include "server/error_reply.h"
#include "server/http_connection.h"
#include "server/server_options.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using server::HttpReply;
using server::HttpRequest;

[[noreturn]] void Broken(const std::string& what, const HttpReply& reply) {
  std::fprintf(stderr, "request_fuzz: %s (status %d, body %s)\n", what.c_str(), reply.status, reply.body.c_str());
  std::abort();
}

void Check(const HttpReply& reply) {
  if (reply.status < 100 || reply.status > 599) Broken("status out of range", reply);
  // Over a store that works, an internal error is input the routes did not foresee.
  if (reply.status == 500) Broken("an internal error", reply);
  if (reply.contentType != "application/json") return;
  const auto body = nlohmann::json::parse(reply.body, nullptr, false);
  if (body.is_discarded()) Broken("a JSON reply that is no JSON", reply);
  if (reply.status >= 400) {
    const auto& error = body.is_object() ? body.value("error", nlohmann::json()) : nlohmann::json();
    if (!error.is_object() || !error.value("name", nlohmann::json()).is_string() ||
        !error.value("code", nlohmann::json()).is_number_integer()) {
      Broken("a refusal without the error body", reply);
    }
  } else if (!body.is_object()) {
    Broken("a reply that is no JSON object", reply);
  }
}

class Service {
 public:
  Service() {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir_ = base / ("duel-backend-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    options_ = server::ParseServerOptions({"--database", (dir_ / "store.sqlite3").string(), "--threads", "2",
                                           "--logins-per-minute", "0", "--statistic", "T_sum=sum"});
    server_ = std::make_unique<server::BackendServer>(options_, clock_);
    HttpRequest login;
    login.method = "POST";
    login.path = "/v1/login";
    login.body = R"({"customId":"fuzz","createAccount":true})";
    token_ = nlohmann::json::parse(Serve(std::move(login)).body).at("sessionToken");
  }
  ~Service() {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  HttpReply Serve(HttpRequest request) {
    std::promise<HttpReply> reply;
    auto answered = reply.get_future();
    auto calls = std::make_shared<int>(0);
    server_->Serve(std::move(request), [&reply, calls](HttpReply r) {
      if (++*calls > 1) Broken("a second reply to one request", r);
      reply.set_value(std::move(r));
    });
    return answered.get();
  }

  void Run(std::string bytes) {
    for (std::size_t at = 0; (at = bytes.find("$TOKEN", at)) != std::string::npos; at += token_.size()) {
      bytes.replace(at, 6, token_);
    }
    std::string_view rest = bytes;
    // A connection answers requests one after another until one cannot be read.
    for (int served = 0; served < 16 && !rest.empty(); ++served) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(options_.maxBodyBytes);
      beast::error_code ec;
      while (!parser.is_done() && !rest.empty()) {
        const std::size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
        rest.remove_prefix(used);
        if (ec == http::error::need_more && used > 0) ec = {};
        if (ec) break;
      }
      if (ec == http::error::need_more || !parser.is_done()) return;  // the client stopped mid-request
      if (ec) {
        Check(server::ErrorReply(ec == http::error::body_limit ? server::ApiError::PayloadTooLarge()
                                                               : server::ApiError::InvalidRequest("unreadable")));
        return;
      }
      const bool keepAlive = parser.get().keep_alive();
      auto request = server::ToHttpRequest(parser.get(), "127.0.0.1");
      if (auto* refusal = std::get_if<server::ApiError>(&request)) {
        Check(server::ErrorReply(*refusal));
        return;
      }
      Check(Serve(std::move(std::get<HttpRequest>(request))));
      if (!keepAlive) return;
    }
  }

 private:
  std::filesystem::path dir_;
  server::SystemClock clock_;
  server::ServerOptions options_;
  std::unique_ptr<server::BackendServer> server_;
  std::string token_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once for the whole run, as a server lives across requests.
  static Service service;
  service.Run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
