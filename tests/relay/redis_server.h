#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <hiredis/hiredis.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "relay/relay_process.h"

extern char** environ;

namespace relay_test {

// A redis-server of the test's own on a free port, with nothing kept on disk.
class RedisServer {
 public:
  RedisServer() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/usr/sbin"}) {
      if (std::filesystem::exists(std::string(dir) + "/redis-server")) path_ = std::string(dir) + "/redis-server";
    }
    if (path_.empty()) return;
    port_ = FreeTcpPort();
    Launch();
  }
  ~RedisServer() { Kill(SIGTERM); }
  RedisServer(const RedisServer&) = delete;
  RedisServer& operator=(const RedisServer&) = delete;

  bool installed() const { return !path_.empty(); }
  bool ready() const { return ready_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  // Hangs the server without closing a connection (SIGSTOP), and lets it go on.
  void Pause() { kill(pid_, SIGSTOP); }
  void Resume() { kill(pid_, SIGCONT); }
  // Ends the server with `signal` and waits for it.
  void Kill(int signal) {
    if (pid_ <= 0) return;
    // A stopped server would never act on a SIGTERM.
    kill(pid_, SIGCONT);
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    ready_ = false;
  }
  // A new server on the same port, after Kill.
  void Restart() { Launch(); }
  // Whether `key` is set, asked on a connection of its own.
  bool Has(const std::string& key) const {
    timeval tv{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, tv);
    if (!c || c->err) {
      if (c) redisFree(c);
      return false;
    }
    auto* reply = static_cast<redisReply*>(redisCommand(c, "EXISTS %b", key.data(), key.size()));
    const bool exists = reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
    if (reply) freeReplyObject(reply);
    redisFree(c);
    return exists;
  }

 private:
  void Launch() {
    std::vector<std::string> argv = {path_,    "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                     "--save", "",       "--appendonly",        "no",     "--loglevel",
                                     "warning"};
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    if (posix_spawn(&pid_, path_.c_str(), nullptr, nullptr, raw.data(), environ) != 0) pid_ = -1;
    for (int i = 0; i < 200 && pid_ > 0; ++i) {
      timeval tv{0, 200000};
      redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, tv);
      const bool up = c && !c->err;
      if (c) redisFree(c);
      if (up) {
        ready_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }

  std::string path_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool ready_ = false;
};

}  // namespace relay_test
