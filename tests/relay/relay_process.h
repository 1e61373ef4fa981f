#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace relay_test {

// A duel-relay child process on loopback ports chosen by the system; its
// standard error goes to a file the test can read.
class RelayProcess {
 public:
  // Starts the program with `args` after --listen and --metrics-listen and
  // waits for its ready line; throws when it never comes.
  explicit RelayProcess(const std::vector<std::string>& args = {});
  ~RelayProcess();
  RelayProcess(const RelayProcess&) = delete;
  RelayProcess& operator=(const RelayProcess&) = delete;

  int port() const { return ports_.front(); }
  const std::vector<int>& ports() const { return ports_; }
  int metricsPort() const { return metricsPort_; }
  pid_t pid() const { return pid_; }
  // Sends `signal` and waits for the exit; returns the wait status.
  int Stop(int signal);
  // What the relay logged so far.
  std::string Log() const;
  // The value of one metric line (name with its labels, as printed); -1 when absent.
  double Metric(const std::string& series) const;

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::vector<int> ports_;
  int metricsPort_ = 0;
  std::string logPath_;
};

// A free loopback TCP port, for programs that need one named (redis-server).
int FreeTcpPort();

}  // namespace relay_test
