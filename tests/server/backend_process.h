#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace server_test {

// A duel-backend child process on a loopback port chosen by the system.
class BackendProcess {
 public:
  // Starts the program and waits for its ready line; throws when it never comes.
  explicit BackendProcess(const std::vector<std::string>& args);
  ~BackendProcess();
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  // False in a build without duel-backend: the tests that need it skip.
  static bool Built();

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
