#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/connection_table.h"
#include "server/http_message.h"

namespace server {

struct HttpLimits {
  std::size_t maxBodyBytes = 16 * 1024;
  // Waiting for and reading one request, idle keep-alive time included.
  std::chrono::milliseconds readTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  // Open connections in all and from one client address; beyond either, the
  // oldest idle connection (of that address) is shed to make room.
  std::size_t maxConnections = 1024;
  std::size_t maxConnectionsPerAddress = 128;
};

// Sends the reply of one request; callable once, from any thread.
using HttpRespond = std::function<void(HttpReply)>;
// Gets every request that was read whole. It may answer at once or later
// from another thread; the connection reads its next request only after the
// reply, so pipelined requests are answered in order.
using HttpHandler = std::function<void(HttpRequest, HttpRespond)>;

// HTTP/1.1 on Boost.Beast: one event loop per thread, each serving any number
// of keep-alive connections; new connections go to the loops in turn.
class HttpServer {
 public:
  HttpServer(int threads, HttpLimits limits, HttpHandler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on `host`:`port`; returns the port (useful with port 0), -1 on failure.
  int Bind(const std::string& host, int port);
  // Runs the loops on this thread and threads - 1 more until Stop().
  void Run();
  // Safe from any thread, also before Run().
  void Stop();
  // Runs `task` on the calling thread's event loop once it has handled what
  // is ready now (all requests read in this turn); off a loop, runs it at once.
  static void Later(std::function<void()> task);

 private:
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  void Accept();
  void Admit(boost::asio::ip::tcp::socket socket);
  // One line now and then, however often it happens: a flood of refusals
  // must not become a flood of log lines.
  void LogRarely(const std::string& what);

  HttpLimits limits_;
  HttpHandler handler_;
  // Outlives the connections, which keep it too.
  std::shared_ptr<ConnectionTable> table_;
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::vector<WorkGuard> guards_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::size_t next_ = 0;
  std::chrono::steady_clock::time_point lastLog_{};
  std::size_t unlogged_ = 0;
};

}  // namespace server
