/*
 * Runs a backend program as a child process and finds out which port it listens on. The
 * constructor spawns it with a pipe as its standard output and reads that pipe until the ready
 * line gives the port. Stop ends the child and closes the pipe, and is called by the destructor
 * and by a start that fails while waiting. A value of -1 in `pid_` or `stdout_` means nothing is
 * held, which makes a repeated Stop harmless.
 */
#include "backend_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace menus_e2e {
namespace {

// An unset variable and an empty one both give null, so callers need a single test.
const char* Program() {
  const char* bin = std::getenv("DUEL_BACKEND_BIN");
  return bin && *bin ? bin : nullptr;
}

}  // namespace

bool BackendLauncher::Available() { return Program() && access(Program(), X_OK) == 0; }

BackendLauncher::BackendLauncher(const std::filesystem::path& dataDir) {
  if (!Available()) throw std::runtime_error("DUEL_BACKEND_BIN does not name duel-backend");
  int fds[2];
  // O_CLOEXEC closes both pipe ends in the child at exec. The duplicate made on STDOUT_FILENO does
  // not inherit the flag, so standard output is the one copy the child keeps.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<std::string> args = {Program(), "--listen", "127.0.0.1:0", "--database",
                                   (dataDir / "db.sqlite3").string()};
  std::vector<char*> argv;
  // `argv` borrows the buffers of `args`, so `args` must stay alive and unchanged until the spawn
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, Program(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, read would not report end of file, and a child that exits
  // early would cost the whole 30 seconds.
  close(fds[1]);
  stdout_ = fds[0];
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start duel-backend");
  }
  static const std::regex ready(R"(ready on http://127\.0\.0\.1:(\d+))");
  std::string output;
  std::smatch match;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // `match` points into `output`. Text is appended only after a failed search, so the captured
  // port is still valid after the loop.
  while (!std::regex_search(output, match, ready)) {
    // Recomputed each round, so the 30 seconds bound the whole wait and not each read.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{stdout_, POLLIN, 0};
    char buffer[512];
    ssize_t n = 0;
    // `left` is tested first because poll takes a negative timeout as "wait forever".
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || (n = read(stdout_, buffer, sizeof buffer)) <= 0) {
      // A constructor that throws gets no destructor call, so the child and the pipe are released
      // here.
      Stop();
      throw std::runtime_error("duel-backend did not get ready: " + output);
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  port_ = std::stoi(match[1]);
}

BackendLauncher::~BackendLauncher() { Stop(); }

void BackendLauncher::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With WNOHANG, waitpid returns 0 while the child still runs. After 10 seconds SIGKILL
    // follows, and the blocking waitpid then collects the child so that no zombie remains.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
  }
  if (stdout_ >= 0) close(stdout_);
  stdout_ = -1;
}

}  // namespace menus_e2e
