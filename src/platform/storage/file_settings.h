#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/storage/file_calls.h"
#include "platform/storage/memory_settings.h"

namespace platform {

// The game's stored settings: one JSON file in the user's data folder. A save
// writes the whole store to a temporary file, flushes it and renames it into
// place, so a crash leaves either the old file or the new one, never a torn
// one. A damaged file is reported once, moved aside and not trusted.
class FileSettings : public MemorySettings {
 public:
  using LogFn = std::function<void(const std::string&)>;

  FileSettings(std::filesystem::path file, LogFn log, FileCalls& calls = FileCalls::System());

  void Save() override;
  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();

  std::filesystem::path file_;
  LogFn log_;
  FileCalls* calls_;
  bool unreadable_ = false;
};

}  // namespace platform
