/*
 * Starts a service as a child process with its standard output on a pipe, and reads that pipe
 * until the ready text and a complete port number have arrived. The constructor gives this 60
 * seconds and throws if it fails. Stopping sends a signal, waits for the exit and forgets the
 * process, so the destructor can stop again without harm.
 */
#include "support/service_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {

ServiceProcess::ServiceProcess(const std::string& program, const std::vector<std::string>& args,
                               const std::string& readyText) {
  int pipeFds[2];
  // Close-on-exec keeps the original pipe ends out of the service; the copy made by `dup2` lacks
  // the flag and stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this end closed here, `read` returns 0 once the service and its heirs have closed theirs.
  close(pipeFds[1]);
  stdout_ = pipeFds[0];
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto readyAt = std::string::npos;
  // The port is complete once the text after it has begun.
  auto portEnd = [&] { return output.find_first_not_of("0123456789", readyAt + readyText.size()); };
  // With the ready text `port `, output ending in `port 80` keeps the loop reading, since more
  // digits may follow; `port 8080` and a newline end it.
  while ((readyAt = output.find(readyText)) == std::string::npos || portEnd() == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{stdout_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      // A constructor that throws runs no destructor, so the child has to be ended and reaped
      // here.
      Stop(SIGKILL);
      throw std::runtime_error(program + " did not get ready: " + output);
    }
    char buffer[512];
    ssize_t n = read(stdout_, buffer, sizeof buffer);
    if (n <= 0) {
      Stop(SIGKILL);
      throw std::runtime_error(program + " exited before getting ready: " + output);
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  port_ = std::stoi(output.substr(readyAt + readyText.size()));
}

int ServiceProcess::Stop(int signal) {
  // A second call finds -1 and returns 0 without signalling a process number that may have been
  // reused.
  if (pid_ <= 0) return 0;
  kill(pid_, signal);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    // A service that ignores the signal for 20 seconds is killed, so the blocking wait that
    // follows can end.
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  if (stdout_ >= 0) close(stdout_);
  stdout_ = -1;
  return status;
}

ServiceProcess::~ServiceProcess() { Stop(SIGTERM); }

}  // namespace testing_support
