#include "server/http_server.h"

#include <boost/asio/post.hpp>

#include <cstdio>
#include <thread>

#include "server/http_connection.h"

namespace server {
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

std::vector<std::unique_ptr<net::io_context>> MakeContexts(int threads) {
  std::vector<std::unique_ptr<net::io_context>> contexts;
  // One thread runs each loop, so the loop needs no locking of its own.
  for (int i = 0; i < std::max(1, threads); ++i) contexts.push_back(std::make_unique<net::io_context>(1));
  return contexts;
}

thread_local net::io_context* currentLoop = nullptr;

void RunLoop(net::io_context& context) {
  currentLoop = &context;
  for (;;) {
    try {
      context.run();
      return;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "duel-backend: event loop: %s\n", e.what());
    }
  }
}

}  // namespace

HttpServer::HttpServer(int threads, HttpLimits limits, HttpHandler handler)
    : limits_(limits),
      handler_(std::move(handler)),
      contexts_(MakeContexts(threads)),
      acceptor_(*contexts_[0]),
      retry_(*contexts_[0]) {
  for (auto& context : contexts_) guards_.push_back(net::make_work_guard(*context));
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind(const std::string& host, int port) {
  boost::system::error_code ec;
  tcp::resolver resolver(*contexts_[0]);
  auto results =
      resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec) return -1;
  for (const auto& entry : results) {
    const tcp::endpoint endpoint = entry.endpoint();
    acceptor_.open(endpoint.protocol(), ec);
    if (ec) continue;
    acceptor_.set_option(net::socket_base::reuse_address(true), ec);
    acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
      boost::system::error_code ignored;
      acceptor_.close(ignored);
      continue;
    }
    const int bound = acceptor_.local_endpoint(ec).port();
    Accept();
    return ec ? -1 : bound;
  }
  return -1;
}

void HttpServer::Accept() {
  net::io_context& target = *contexts_[next_++ % contexts_.size()];
  acceptor_.async_accept(target, [this](boost::system::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors and the like: try again shortly rather than spin.
      std::fprintf(stderr, "duel-backend: accept failed: %s\n", ec.message().c_str());
      retry_.expires_after(std::chrono::milliseconds(50));
      retry_.async_wait([this](boost::system::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    auto connection = std::make_shared<HttpConnection>(std::move(socket), limits_, handler_);
    net::post(connection->executor(), [connection] { connection->Start(); });
    Accept();
  });
}

void HttpServer::Run() {
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < contexts_.size(); ++i) threads.emplace_back([this, i] { RunLoop(*contexts_[i]); });
  RunLoop(*contexts_[0]);
  for (auto& thread : threads) thread.join();
}

void HttpServer::Later(std::function<void()> task) {
  if (!currentLoop) return task();
  net::post(*currentLoop, std::move(task));
}

void HttpServer::Stop() {
  for (auto& context : contexts_) context->stop();
}

}  // namespace server
