#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace client {

// Opens a web address in the desktop's browser with `xdg-open`, started
// directly (argument vector, no shell). Only http and https addresses with no
// control characters or spaces are passed on; the device has checked them
// already, this is the last gate before a process starts.
class UrlOpener {
 public:
  UrlOpener() = default;
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  bool Open(const std::string& url);
  // Collects finished openers so none linger.
  void Reap();

  static bool Acceptable(const std::string& url);

 private:
  std::vector<pid_t> children_;
};

}  // namespace client
