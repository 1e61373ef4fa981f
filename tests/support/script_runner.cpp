/*
 * Runs a driver program as a child process with a script on its standard input, and sorts what it
 * prints by command. Each command goes in behind an echo of itself that starts with a mark
 * character. When those marked lines come back in the output, they open a new entry in `asked`,
 * and the lines after them are filed there as the answer. Tests then look an answer up by the
 * command's exact text.
 */
#include "support/script_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

// Starts the echo of a command; no answer of the driver starts with it.
constexpr char kAskMark = '\x1e';

// Blank lines and lines starting with `#` pass through without an echo. A line `step 1` becomes
// two: `echo`, the mark and `step 1`, then `step 1` itself.
std::string WithEchoes(const std::string& script) {
  std::istringstream in(script);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] != '#') out += "echo " + std::string(1, kAskMark) + line + "\n";
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string ScriptResult::AnswerTo(const std::string& command, int nth) const {
  for (const auto& a : asked) {
    // `nth` counts down on matching commands alone, because `||` skips the decrement for others.
    // With `nth` 1 the first match is passed over and the second answers.
    if (a.command != command || nth-- > 0) continue;
    std::string joined;
    for (const auto& l : a.lines) joined += (joined.empty() ? "" : "\n") + l;
    return joined;
  }
  return "(no command '" + command + "')";
}

ScriptResult RunScript(const std::string& plainScript, const std::vector<std::string>& args) {
  const char* exe = std::getenv("DUEL_SCRIPT");
  if (!exe || !*exe) {
    ScriptResult result;
    result.out = "DUEL_SCRIPT is not set";
    return result;
  }
  return RunScriptWith(exe, plainScript, args);
}

ScriptResult RunScriptWith(const std::string& program, const std::string& plainScript,
                           const std::vector<std::string>& args) {
  ScriptResult result;
  const std::string script = WithEchoes(plainScript);
  const char* exe = program.c_str();
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    // Reached when `execv` fails; `_exit` leaves without running the exit handlers copied from the
    // test process.
    _exit(127);
  }
  close(toChild[0]);
  // While the parent held this write end, the read loop below would never see end of file.
  close(fromChild[1]);
  // Feed the script from another thread so a chatty driver never blocks on a full pipe.
  std::thread writer([fd = toChild[1], &script] {
    std::size_t done = 0;
    while (done < script.size()) {
      ssize_t n = write(fd, script.data() + done, script.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // Closing the pipe is what gives the driver its end of input.
    close(fd);
  });
  char buf[4096];
  for (ssize_t n; (n = read(fromChild[0], buf, sizeof buf)) > 0;) result.out.append(buf, static_cast<std::size_t>(n));
  close(fromChild[0]);
  writer.join();
  int status = 0;
  waitpid(pid, &status, 0);
  // A driver killed by signal 9 gives 137, as a shell would report it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream in(result.out);
  result.out.clear();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == kAskMark) {
      result.asked.push_back({line.substr(1), {}});
      continue;
    }
    // Output before the first echo belongs to no command and lands just in `lines` and `out`.
    if (!result.asked.empty()) result.asked.back().lines.push_back(line);
    result.lines.push_back(line);
    result.out += line + "\n";
  }
  return result;
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("duel-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
