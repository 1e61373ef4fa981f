#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace menus_e2e {

// A duel-backend child process (path from DUEL_BACKEND_BIN) on a loopback
// port the system picks, its database in `dataDir`. The constructor waits for
// its ready line and throws when it never comes; the destructor stops it.
class BackendLauncher {
 public:
  explicit BackendLauncher(const std::filesystem::path& dataDir);
  ~BackendLauncher();
  BackendLauncher(const BackendLauncher&) = delete;
  BackendLauncher& operator=(const BackendLauncher&) = delete;

  // True when DUEL_BACKEND_BIN names a program.
  static bool Available();
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Stop();

  pid_t pid_ = -1;
  int stdout_ = -1;
  int port_ = 0;
};

}  // namespace menus_e2e
