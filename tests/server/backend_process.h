#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace server_test {

// A duel-backend child process on a loopback port chosen by the system.
class BackendProcess {
 public:
  // Starts the program and waits for its ready line (it then listens) and,
  // when `waitUntilStarted`, for its readiness check to stop saying
  // "starting" (the store is open); throws when either never comes.
  explicit BackendProcess(const std::vector<std::string>& args, bool waitUntilStarted = true);
  ~BackendProcess();
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // Sends `signal` and waits for the exit; returns the wait status.
  int Stop(int signal);
  // Waits until the readiness check no longer says "starting"; false on time-out.
  bool WaitUntilStarted(std::chrono::milliseconds limit) const;

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  int port_ = 0;
};

}  // namespace server_test
