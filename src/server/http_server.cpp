/*
 * Accepts connections on the first of several event loops and spreads them over all of them. Bind
 * opens the listener and queues the first accept; Run then drives the loops and blocks until Stop.
 * Each accept queues the next, directly or through the retry timer, and the shared table decides
 * whether a new socket gets a place. The accept handlers, the timer and the log counters run on
 * the first loop alone, so they need no lock.
 */
#include "server/http_server.h"

#include <boost/asio/post.hpp>

#include <cstdio>
#include <thread>

#include "server/http_connection.h"

namespace server {
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Makes at least one loop, even for a thread count of zero, since the acceptor and the timer need
// the first.
std::vector<std::unique_ptr<net::io_context>> MakeContexts(int threads) {
  std::vector<std::unique_ptr<net::io_context>> contexts;
  // One thread runs each loop, so the loop needs no locking of its own.
  for (int i = 0; i < std::max(1, threads); ++i) contexts.push_back(std::make_unique<net::io_context>(1));
  return contexts;
}

thread_local net::io_context* currentLoop = nullptr;

void RunLoop(net::io_context& context) {
  currentLoop = &context;
  // An exception from a handler leaves run() but does not stop the loop, so it is logged and the
  // loop entered again. A normal return means the loop was stopped.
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
      table_(std::make_shared<ConnectionTable>(limits.maxConnections, limits.maxConnectionsPerAddress)),
      contexts_(MakeContexts(threads)),
      acceptor_(*contexts_[0]),
      retry_(*contexts_[0]) {
  // Without a guard, run() would return as soon as a loop had nothing pending, as the loops
  // without the acceptor do at the start.
  for (auto& context : contexts_) guards_.push_back(net::make_work_guard(*context));
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind(const std::string& host, int port) {
  boost::system::error_code ec;
  tcp::resolver resolver(*contexts_[0]);
  auto results =
      resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec) return -1;
  // Takes the first resolved address that can be opened, bound and listened on. A failed one is
  // closed so that the acceptor can be opened for the next.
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
    // Read back from the socket, because with port 0 the system picks the number.
    const int bound = acceptor_.local_endpoint(ec).port();
    Accept();
    return ec ? -1 : bound;
  }
  return -1;
}

void HttpServer::Accept() {
  // With three loops, accepts go to 0, 1, 2, 0 and so on. The socket is tied to the target loop,
  // while this handler still runs on the first.
  net::io_context& target = *contexts_[next_++ % contexts_.size()];
  acceptor_.async_accept(target, [this](boost::system::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors before the cap (other files, a low system limit):
      // free one by shedding the oldest idle connection and go on at once;
      // with nothing to shed, wait a little rather than spin.
      LogRarely("accept failed: " + ec.message());
      const bool shed = table_->ShedOldest();
      // Even after shedding there is a short wait, because a shed connection closes its socket in
      // a task on its own loop.
      retry_.expires_after(std::chrono::milliseconds(shed ? 1 : 50));
      retry_.async_wait([this](boost::system::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    Admit(std::move(socket));
    Accept();
  });
}

void HttpServer::Admit(tcp::socket socket) {
  boost::system::error_code ec;
  const auto peer = socket.remote_endpoint(ec);
  if (ec) return;  // already gone
  std::string address = peer.address().to_string();
  auto slot = table_->Admit(address);
  if (!slot) {
    LogRarely("connection from " + address + " refused: every connection it could replace is busy");
    socket.close(ec);
    return;
  }
  // Taken before the slot's pointer is moved into the connection; the slot itself stays where it
  // is, so the reference holds.
  ConnectionTable::Slot& place = *slot;
  auto connection =
      std::make_shared<HttpConnection>(std::move(socket), std::move(address), std::move(slot), limits_, handler_);
  // Idle from now, before its loop starts it: connections are shed in the
  // order they were accepted.
  place.Idle(connection);
  // Started on its own loop, which may run on another thread. The task's pointer keeps the
  // connection alive until its first read is pending.
  net::post(connection->executor(), [connection] { connection->Start(); });
}

void HttpServer::LogRarely(const std::string& what) {
  const auto now = std::chrono::steady_clock::now();
  // The zero time means nothing was logged yet, so the first report goes out at once. With reports
  // at 0, 3, 7 and 12 seconds, the second and third are only counted and the last prints "2 more".
  if (lastLog_ != std::chrono::steady_clock::time_point{} && now - lastLog_ < std::chrono::seconds(10)) {
    ++unlogged_;
    return;
  }
  if (unlogged_ > 0) {
    std::fprintf(stderr, "duel-backend: %s (and %zu more since the last report)\n", what.c_str(), unlogged_);
  } else {
    std::fprintf(stderr, "duel-backend: %s\n", what.c_str());
  }
  lastLog_ = now;
  unlogged_ = 0;
}

void HttpServer::Run() {
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread runs loop 0: four loops need three more threads.
  for (std::size_t i = 1; i < contexts_.size(); ++i) threads.emplace_back([this, i] { RunLoop(*contexts_[i]); });
  RunLoop(*contexts_[0]);
  for (auto& thread : threads) thread.join();
}

void HttpServer::Later(std::function<void()> task) {
  if (!currentLoop) return task();
  net::post(*currentLoop, std::move(task));
}

void HttpServer::Stop() {
  // A stopped loop stays stopped, so a Run that begins later returns at once. This does not wait
  // for the threads; Run joins them.
  for (auto& context : contexts_) context->stop();
}

}  // namespace server
