/*
 * Keeps a device identifier, checks and records web addresses, and holds the tail of the log. An
 * identifier comes from memory, then from the data folder, and is made anew when neither has one.
 * Log appends to a list whose last unread_ entries TakeNewLogLines hands out, so trimming and
 * reading must keep that count within the list's size.
 */
#include "platform/device/local_device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

namespace platform {
namespace {

std::string NewIdentifier() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    id += hex[rd() & 15u];
    // Dashes follow digits 8, 12, 16 and 20, giving groups of 8-4-4-4-12 and 36 characters in all.
    if (i == 7 || i == 11 || i == 15 || i == 19) id += '-';
  }
  return id;
}

bool LooksLikeIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 100) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
  }
  return true;
}

}  // namespace

bool IsSafeWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.substr(0, 7) == "http://")
    rest = url.substr(7);
  else if (url.substr(0, 8) == "https://")
    rest = url.substr(8);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') {
      return false;
    }
  }
  return true;
}

LocalDevice::LocalDevice(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

std::string LocalDevice::UniqueIdentifier() {
  if (!identifier_.empty()) return identifier_;
  if (dataDir_.empty()) {
    identifier_ = NewIdentifier();
    return identifier_;
  }
  const auto file = dataDir_ / "device-id";
  std::ifstream in(file);
  std::string stored;
  if (in && std::getline(in, stored) && LooksLikeIdentifier(stored)) {
    identifier_ = stored;
    return identifier_;
  }
  identifier_ = NewIdentifier();
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  auto tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << identifier_ << "\n";
  }
  // Renaming a finished temporary file means a reader never meets a half-written identifier. If it
  // fails, the identifier still holds for this object.
  std::filesystem::rename(tmp, file, ec);
  if (ec) Log("Could not keep the device identifier in " + file.string() + ": " + ec.message());
  return identifier_;
}

bool LocalDevice::OpenURL(std::string_view url) {
  if (!IsSafeWebAddress(url)) {
    Log("Refused to open \"" + std::string(url) + "\": only http and https addresses are opened");
    return false;
  }
  opened_.emplace_back(url);
  return opener_ ? opener_(std::string(url)) : true;
}

void LocalDevice::Log(std::string_view line) {
  log_.emplace_back(line);
  ++unread_;
  // A game runs for hours: keep a tail, not every line (cut in steps, so a
  // line costs no shuffling of the rest).
  if (log_.size() >= 2 * kLogTail) {
    // At 400 lines the list is cut to 200, but with a reader 350 lines behind, 350 stay.
    const std::size_t keep = std::max(kLogTail, logReader_ ? unread_ : 0);
    if (log_.size() > keep) log_.erase(log_.begin(), log_.end() - static_cast<std::ptrdiff_t>(keep));
    // Without a reader unread lines may have been cut; the iterator arithmetic in TakeNewLogLines
    // needs unread_ no larger than the list.
    unread_ = std::min(unread_, log_.size());
  }
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> LocalDevice::TakeNewLogLines() {
  std::vector<std::string> out(log_.end() - static_cast<std::ptrdiff_t>(unread_), log_.end());
  unread_ = 0;
  return out;
}

}  // namespace platform
