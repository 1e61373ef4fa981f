#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace server_test {

// A duel-backend child process on a loopback port chosen by the system.
class BackendProcess {
 public:
  // Starts the program and waits for its ready line; throws when it never
  // comes. A `launcher` (a program and its arguments, found on PATH) runs the
  // service in its place, as `prlimit --nofile=...` does.
  explicit BackendProcess(const std::vector<std::string>& args, const std::vector<std::string>& launcher = {});
  ~BackendProcess();
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // Sends `signal` and waits for the exit; returns the wait status.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  int port_ = 0;
};

}  // namespace server_test
