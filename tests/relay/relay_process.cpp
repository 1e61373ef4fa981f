#include "relay/relay_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace relay_test {

RelayProcess::RelayProcess(const std::vector<std::string>& args) {
  char pattern[] = "/tmp/duel-relay-log-XXXXXX";
  int logFd = mkstemp(pattern);
  if (logFd < 0) throw std::runtime_error("cannot create a log file");
  logPath_ = pattern;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
  std::vector<std::string> argv = {DUEL_RELAY_BIN, "--listen", "127.0.0.1:0", "--metrics-listen", "127.0.0.1:0"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  int rc = posix_spawn(&pid_, DUEL_RELAY_BIN, &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  close(logFd);
  stdout_ = pipeFds[0];
  if (rc != 0) throw std::runtime_error("cannot start duel-relay");

  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (output.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{stdout_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      Stop(SIGKILL);
      throw std::runtime_error("duel-relay did not get ready: " + output + Log());
    }
    char buffer[512];
    ssize_t n = read(stdout_, buffer, sizeof buffer);
    if (n <= 0) {
      Stop(SIGKILL);
      throw std::runtime_error("duel-relay exited before getting ready: " + output + Log());
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  // duel-relay ready on udp://H:P (hosts: P0,P1; metrics: http://H:M; ...)
  const std::string hosts = "(hosts: ";
  auto at = output.find(hosts);
  if (output.find("ready on udp://") == std::string::npos || at == std::string::npos) {
    Stop(SIGKILL);
    throw std::runtime_error("unexpected ready line: " + output);
  }
  std::istringstream list(output.substr(at + hosts.size(), output.find(';', at) - at - hosts.size()));
  for (std::string port; std::getline(list, port, ',');) ports_.push_back(std::stoi(port));
  const std::string metrics = "metrics: http://127.0.0.1:";
  if (auto m = output.find(metrics); m != std::string::npos)
    metricsPort_ = std::stoi(output.substr(m + metrics.size()));
}

int RelayProcess::Stop(int signal) {
  if (pid_ <= 0) return 0;
  kill(pid_, signal);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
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

RelayProcess::~RelayProcess() {
  Stop(SIGTERM);
  if (!logPath_.empty()) unlink(logPath_.c_str());
}

std::string RelayProcess::Log() const {
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double RelayProcess::Metric(const std::string& series) const {
  httplib::Client client("127.0.0.1", metricsPort_);
  auto reply = client.Get("/metrics");
  if (!reply || reply->status != 200) return -1;
  std::istringstream lines(reply->body);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > series.size() && line.compare(0, series.size(), series) == 0 && line[series.size()] == ' ') {
      return std::stod(line.substr(series.size() + 1));
    }
  }
  return -1;
}

int FreeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace relay_test
