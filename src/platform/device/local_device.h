#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace platform {

// The device of a desktop or headless run: identifier kept in the data
// folder, reachability set by the host (or a test), the log's last lines
// kept for reading back and optionally echoed.
class LocalDevice : public Device {
 public:
  using Opener = std::function<bool(const std::string&)>;

  // `dataDir` empty: an identifier that lives only as long as this object.
  explicit LocalDevice(std::filesystem::path dataDir = {});

  std::string UniqueIdentifier() override;
  Reachability InternetReachability() const override { return reachability_; }
  bool IsIPhone() const override { return iphone_; }
  bool OpenURL(std::string_view url) override;
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  void Vibrate() override { ++vibrations_; }
  void Log(std::string_view line) override;

  void SetReachability(Reachability r) { reachability_ = r; }
  void SetIPhone(bool iphone) { iphone_ = iphone; }
  // What actually opens a checked address (the window client starts a
  // browser); without one the address is only recorded.
  void SetOpener(Opener opener) { opener_ = std::move(opener); }
  void SetEcho(bool echo) { echo_ = echo; }

  int Vibrations() const { return vibrations_; }
  // The last lines (kLogTail to twice that), and any older ones a reader has
  // not taken yet.
  const std::vector<std::string>& LogLines() const { return log_; }
  const std::vector<std::string>& OpenedUrls() const { return opened_; }
  // Lines written since the last call. Once a reader has said it takes the
  // lines (the script driver does), none is dropped before it took it.
  std::vector<std::string> TakeNewLogLines();
  void SetLogReader(bool reading) { logReader_ = reading; }

  static constexpr std::size_t kLogTail = 200;

 private:
  std::filesystem::path dataDir_;
  std::string identifier_;
  Reachability reachability_ = Reachability::kLocalNetwork;
  bool iphone_ = false;
  bool quitRequested_ = false;
  bool echo_ = false;
  int vibrations_ = 0;
  bool logReader_ = false;
  std::size_t unread_ = 0;  // the last lines of log_ not taken yet
  std::vector<std::string> log_;
  std::vector<std::string> opened_;
  Opener opener_;
};

}  // namespace platform
