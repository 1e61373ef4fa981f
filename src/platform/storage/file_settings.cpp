/*
 * Loads an int and float store from JSON when constructed and writes it back whole on Save.
 * Loading is all or nothing: values gather in a local map and reach the base class only if the
 * entire document is valid. The base class's dirty flag decides whether a save has work to do, and
 * is cleared only after a load or save succeeds.
 */
#include "platform/storage/file_settings.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {
namespace {

using Json = nlohmann::json;

// A write may take fewer bytes than asked, so this continues from where the last one stopped; an
// interrupted call is repeated.
bool WriteAll(FileCalls& calls, int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = calls.Write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder entry that the rename changed. Failure is ignored, as the new file is already
// in place by then.
void SyncDirectory(FileCalls& calls, const std::filesystem::path& dir) {
  int fd = calls.Open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY, 0);
  if (fd >= 0) {
    calls.Sync(fd);
    calls.Close(fd);
  }
}

}  // namespace

// Keeps a pointer to `calls`, which must outlive this object.
FileSettings::FileSettings(std::filesystem::path file, LogFn log, FileCalls& calls)
    : file_(std::move(file)), log_(std::move(log)), calls_(&calls) {
  Load();
}

void FileSettings::Load() {
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return;  // first run: nothing stored yet
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    // Never overwrite progress we could not read: keep it and write nothing.
    unreadable_ = true;
    if (log_)
      log_("Stored settings file " + file_.string() +
           " cannot be read; progress of this run will not be saved over it");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();

  std::map<std::string, Value, std::less<>> values;
  std::string problem;
  try {
    Json doc = Json::parse(text.str());
    if (!doc.is_object() || !doc.contains("ints") || !doc.contains("floats") || !doc["ints"].is_object() ||
        !doc["floats"].is_object()) {
      problem = "unexpected layout";
    } else {
      for (auto& [key, v] : doc["ints"].items()) {
        // Checked as long long before narrowing: 3000000000 is rejected here instead of wrapping
        // to a negative int.
        if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
          problem = "bad integer under \"" + key + "\"";
          break;
        }
        values.insert_or_assign(key, Value(v.get<int>()));
      }
      for (auto& [key, v] : doc["floats"].items()) {
        if (!problem.empty()) break;
        if (!v.is_number()) {
          problem = "bad float under \"" + key + "\"";
          break;
        }
        // A key present in both sections ends up as the float, since floats are inserted last.
        values.insert_or_assign(key, Value(v.get<float>()));
      }
    }
  } catch (const Json::exception& e) {
    problem = e.what();
  }

  if (problem.empty()) {
    Replace(std::move(values));
    // Values just read match the file, so they must not count as unsaved changes.
    MarkClean();
    return;
  }
  auto aside = file_;
  aside += ".damaged";
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (log_) {
    log_("Stored settings file " + file_.string() + " is damaged (" + problem + "); moved to " + aside.string() +
         " and starting with defaults");
  }
}

void FileSettings::Save() {
  if (unreadable_) return;
  // A clean store is still written when its file does not exist, as on a first run.
  if (!Dirty() && std::filesystem::exists(file_)) return;
  Json ints = Json::object();
  Json floats = Json::object();
  for (const auto& [key, v] : Values()) {
    if (const int* i = std::get_if<int>(&v))
      ints[key] = *i;
    else
      floats[key] = std::get<float>(v);
  }
  const std::string data = Json{{"ints", ints}, {"floats", floats}}.dump(1) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // The temporary file sits beside the real one, so the rename stays within one file system and
  // can replace it atomically.
  auto tmp = file_;
  tmp += ".tmp";
  int fd = calls_->Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The order matters: the rename below runs only once every byte is written and flushed,
  // otherwise a crash could leave the final name on incomplete data.
  bool ok = fd >= 0 && WriteAll(*calls_, fd, data) && calls_->Sync(fd) == 0;
  if (fd >= 0) calls_->Close(fd);
  if (ok) ok = calls_->Rename(tmp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    const std::string why = std::strerror(errno);
    calls_->Unlink(tmp.c_str());
    if (log_) log_("Could not save stored settings to " + file_.string() + ": " + why);
    return;  // still dirty: the next save tries again
  }
  SyncDirectory(*calls_, file_.parent_path());
  MarkClean();
}

}  // namespace platform
