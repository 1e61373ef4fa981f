/*
 * Runs a program as a child process with its standard output on a pipe, and on top of that runs
 * duel-backend for tests. Construction blocks: the child is spawned, its output is gathered until
 * a predicate accepts it, the port is read from the ready line, and /healthz may then be polled
 * until the store is open. A child that does not get that far is stopped and the constructor
 * throws. Stopping signals the child, collects its exit and closes the pipe.
 */
#include "server/backend_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace server_test {
namespace {

const std::string kReady = "ready on http://127.0.0.1:";

// The body of GET `path` on the loopback port, or empty when there is no
// reply within a second. A plain socket: the programs that start the server
// need no HTTP library for this.
std::string GetBody(int port, const std::string& path) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  // Connection: close makes the server end the reply by closing, which ends the read loop;
  // otherwise the loop would sit out the whole poll timeout after the last byte.
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buffer[1024];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 1000) == 1) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  auto body = reply.find("\r\n\r\n");
  return body == std::string::npos ? "" : reply.substr(body + 4);
}

}  // namespace

bool BackendProcess::Built() { return DUEL_BACKEND_BIN[0] != '\0'; }

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::function<bool(const std::string&)>& ready,
                           const std::string& stderrPath) {
  int pipeFds[2];
  // Both ends close on exec, while the copy made on the child's standard output stays open, so no
  // other child started meanwhile can hold the pipe.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (!stderrPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  int rc = posix_spawnp(&pid_, argv[0].c_str(), &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // As long as this process held a write end, read would never report the end of output after the
  // child exits.
  close(pipeFds[1]);
  stdout_ = pipeFds[0];
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0]);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ready(output_)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{stdout_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      // The destructor does not run when its own constructor throws, so the child has to be
      // stopped here.
      Stop(SIGKILL);
      throw std::runtime_error(argv[0] + " did not get ready: " + output_);
    }
    char buffer[512];
    ssize_t n = read(stdout_, buffer, sizeof buffer);
    if (n <= 0) {
      Stop(SIGKILL);
      throw std::runtime_error(argv[0] + " exited before getting ready: " + output_);
    }
    output_.append(buffer, static_cast<std::size_t>(n));
  }
}

int ChildProcess::Stop(int signal) {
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
  // Once collected, the pid may be given to another process; clearing it also makes a later Stop,
  // such as the destructor's, do nothing.
  pid_ = -1;
  if (stdout_ >= 0) close(stdout_);
  stdout_ = -1;
  return status;
}

ChildProcess::~ChildProcess() { Stop(SIGTERM); }

std::vector<std::string> BackendProcess::Argv(const std::vector<std::string>& args,
                                              const std::vector<std::string>& launcher) {
  std::vector<std::string> argv = launcher;
  // With a launcher, argv[0] is the launcher and the service becomes its argument. Port 0 lets the
  // system pick a free one.
  argv.insert(argv.end(), {DUEL_BACKEND_BIN, "--listen", "127.0.0.1:0"});
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

BackendProcess::BackendProcess(const std::vector<std::string>& args, const std::vector<std::string>& launcher,
                               bool waitUntilStarted, const std::string& stderrPath)
    : process_(
          Argv(args, launcher),
          [](const std::string& output) {
            // The port is complete once the line after it has begun.
            auto at = output.find(kReady);
            // A read may end inside the number: of 40123 only 40 might have arrived, and the space
            // after the digits shows that none are missing.
            return at != std::string::npos && output.find(' ', at + kReady.size()) != std::string::npos;
          },
          stderrPath) {
  port_ = std::stoi(process_.output().substr(process_.output().find(kReady) + kReady.size()));
  if (waitUntilStarted && !WaitUntilStarted(std::chrono::seconds(60))) {
    Stop(SIGKILL);
    throw std::runtime_error("duel-backend did not finish starting");
  }
}

bool BackendProcess::WaitUntilStarted(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string body = GetBody(port_, "/healthz");
    // An empty body means no usable reply yet. Any other body that does not begin with "starting"
    // counts as started, whatever it says.
    if (!body.empty() && body.rfind("starting", 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace server_test
