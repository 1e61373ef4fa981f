#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ScriptResult {
  int exitCode = -1;
  std::string out;
  std::vector<std::string> lines;  // `out` split into lines

  // What one command of the script printed (its answer and its errors).
  struct Asked {
    std::string command;
    std::vector<std::string> lines;
  };
  std::vector<Asked> asked;  // every command the driver read, in order

  // The output of the `nth` (from 0) command written exactly `command`, its
  // lines joined by newlines; a line saying so when there is none.
  std::string AnswerTo(const std::string& command, int nth = 0) const;
};

// Runs the headless driver (path from the DUEL_SCRIPT environment variable)
// with `args`, feeding `script` on its standard input. Each command is
// preceded by an `echo` of itself, so that the output can be told apart by
// command; the echoes are not part of `out` or `lines`.
ScriptResult RunScript(const std::string& script, const std::vector<std::string>& args = {});
// The same with another driver program (a window test that also needs a headless device).
ScriptResult RunScriptWith(const std::string& program, const std::string& script,
                           const std::vector<std::string>& args = {});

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
