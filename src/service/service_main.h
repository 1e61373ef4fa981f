#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace service {

// The options a program's command line asks for, or the status to exit with
// at once: 0 after --help, 2 after an option it refuses (the usage follows).
template <class Options>
std::optional<Options> ParseCommandLine(int argc, char** argv, const char* program, const char* usage,
                                        Options (*parse)(const std::vector<std::string>&), int& exitStatus) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(usage, stdout);
    exitStatus = 0;
    return std::nullopt;
  }
  try {
    return parse(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "%s: %s\n%s", program, e.what(), usage);
    exitStatus = 2;
    return std::nullopt;
  }
}

// SIGTERM and SIGINT are blocked from construction on, here and in every
// thread started later, so only the waiter sees them; SIGPIPE is ignored
// (a peer that hangs up is an error on its socket, not the end).
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Runs `onStop` on a thread of its own when a stop signal arrives.
  void OnStop(std::function<void()> onStop);
  // Ends the waiter, whether a signal came or serving ended for another reason.
  void Join();

 private:
  sigset_t signals_{};
  std::atomic<bool> joining_{false};
  std::thread waiter_;
};

}  // namespace service
