#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A service program run as a child process for a test: started with its
// arguments, ready once its ready line (`readyText` followed by the port it
// listens on) is out. Stopped with SIGTERM when it goes.
class ServiceProcess {
 public:
  // Throws when the ready line never comes.
  ServiceProcess(const std::string& program, const std::vector<std::string>& args, const std::string& readyText);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // Sends `signal` and waits for the exit; returns the wait status.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
