#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace server_test {

// A service program run as a child process for a test: started, its
// standard output read until its ready line, stopped by a signal. duel-relay's
// tests use it as well, which is why it lives beside the backend's own.
class ChildProcess {
 public:
  // Starts argv[0] with `argv` and waits until `ready(output so far)` holds;
  // throws when the program exits or is not ready within a minute. Standard
  // error goes to `stderrPath` when it is given.
  ChildProcess(std::vector<std::string> argv, const std::function<bool(const std::string&)>& ready,
               const std::string& stderrPath = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }
  // Sends `signal` and waits for the exit (SIGKILL after 20 s); returns the wait status.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string output_;
};

// A duel-backend child process on a loopback port chosen by the system.
class BackendProcess {
 public:
  // Starts the program and waits for its ready line; throws when it never
  // comes. A `launcher` (a program and its arguments, found on PATH) runs the
  // service in its place, as `prlimit --nofile=...` does.
  // Then, when `waitUntilStarted`, waits for its readiness check to stop
  // saying "starting" (the store is open). Standard error goes to
  // `stderrPath` when it is given.
  explicit BackendProcess(const std::vector<std::string>& args, const std::vector<std::string>& launcher = {},
                          bool waitUntilStarted = true, const std::string& stderrPath = "");

  // False in a build without duel-backend: the tests that need it skip.
  static bool Built();

  int port() const { return port_; }
  pid_t pid() const { return process_.pid(); }
  int Stop(int signal) { return process_.Stop(signal); }
  // Waits until the readiness check no longer says "starting"; false on time-out.
  bool WaitUntilStarted(std::chrono::milliseconds limit) const;

 private:
  static std::vector<std::string> Argv(const std::vector<std::string>& args, const std::vector<std::string>& launcher);
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace server_test
