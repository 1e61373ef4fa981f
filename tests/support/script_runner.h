#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ScriptResult {
  int exitCode = -1;
  std::string out;
  std::vector<std::string> lines;  // `out` split into lines
};

// Runs the headless driver (path from the DUEL_SCRIPT environment variable)
// with `args`, feeding `script` on its standard input.
ScriptResult RunScript(const std::string& script, const std::vector<std::string>& args = {});

// A fresh empty folder under the system's temporary folder, removed by its destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
