#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "server/backend_process.h"

namespace relay_test {

// A duel-relay child process on loopback ports chosen by the system; its
// standard error goes to a file the test can read.
class RelayProcess {
 public:
  // Starts the program with `args` after --listen and --metrics-listen and
  // waits for its ready line; throws when it never comes.
  explicit RelayProcess(const std::vector<std::string>& args = {});
  ~RelayProcess();

  int port() const { return ports_.front(); }
  const std::vector<int>& ports() const { return ports_; }
  int metricsPort() const { return metricsPort_; }
  // Sends `signal` and waits for the exit; returns the wait status.
  int Stop(int signal) { return process_->Stop(signal); }
  // What the relay logged so far.
  std::string Log() const;
  // The value of one metric line (name with its labels, as printed); -1 when absent.
  double Metric(const std::string& series) const;

 private:
  std::string logPath_;
  std::unique_ptr<server_test::ChildProcess> process_;
  std::vector<int> ports_;
  int metricsPort_ = 0;
};

// A free loopback TCP port, for programs that need one named (redis-server).
int FreeTcpPort();

}  // namespace relay_test
