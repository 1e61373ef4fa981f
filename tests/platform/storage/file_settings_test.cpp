/*
 * Checks that game settings survive on disk through reloads, damaged files, failed writes and
 * crashes. A test changes a store, saves it, then opens a second store on the same path, so what
 * it reads has really been through the file. Log lines are collected in the fixture and show
 * whether a problem was reported, and how often. Two tests fork a child, because they lower a
 * process limit or give up root, which must not affect the tests that follow. Another replaces the
 * file calls to see the order in which a save flushes and renames.
 */
#include "platform/storage/file_settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "support/script_runner.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons are byte for byte. A missing file gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Does not create the parent folder, so a caller needs an earlier save or create_directories
// first.
void Write(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class FileSettingsTest : public ::testing::Test {
 protected:
  // Builds a new store from what is on disk at that moment. The callback captures the fixture, so
  // a store must not outlive its test.
  platform::FileSettings Open() {
    return platform::FileSettings(file, [this](const std::string& line) { log.push_back(line); });
  }
  testing_support::TempDir dir;
  // The data folder does not exist at first, so the first save has to create it. This initializer
  // uses dir, which must therefore stay declared above it.
  fs::path file = dir.path() / "data" / "settings.json";
  std::vector<std::string> log;
};

TEST_F(FileSettingsTest, ValuesSurviveASaveAndAReload) {
  {
    auto s = Open();
    EXPECT_EQ(s.GetInt("wins"), 0) << "a missing integer reads 0";
    EXPECT_EQ(s.GetFloat("volume"), 0.0f);
    EXPECT_FALSE(s.HasKey("wins"));
    s.SetInt("wins", 7);
    s.SetInt("resumeP1Health", -2);
    s.SetFloat("volume", 0.25f);
    EXPECT_TRUE(s.Dirty());
    s.Save();
    EXPECT_FALSE(s.Dirty());
  }
  auto again = Open();
  EXPECT_EQ(again.GetInt("wins"), 7);
  EXPECT_EQ(again.GetInt("resumeP1Health"), -2);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_TRUE(again.HasKey("volume"));
  EXPECT_EQ(again.GetInt("volume"), 0) << "a float key does not read as an integer";
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp")) << "no temporary file is left behind";
}

TEST_F(FileSettingsTest, ASaveWithNothingChangedWritesNothing) {
  auto s = Open();
  s.SetInt("a", 1);
  s.Save();
  // Mark the file: a save that writes would replace the mark.
  const std::string marked = "{\"ints\": {\"a\": 1, \"mark\": 1}, \"floats\": {}}";
  // The mark goes in behind the back of the open store, which goes on holding a = 1 alone in
  // memory.
  Write(file, marked);
  s.SetInt("a", 1);  // the same value: no change
  s.Save();
  EXPECT_EQ(Slurp(file), marked);
  s.SetInt("a", 2);
  s.Save();
  EXPECT_NE(Slurp(file), marked);
  EXPECT_EQ(Open().GetInt("mark"), 0) << "a save writes the whole store as the game holds it";
}

TEST_F(FileSettingsTest, ADamagedFileIsSetAsideWithOneLogLineAndDefaultsApply) {
  // Each text fails in its own way: cut short, no JSON, an array at the top, a string for an
  // integer, a number beyond 32 bits (the limit is 2147483647) and a missing section. In the
  // first, wins = 3 is legible but must still not be salvaged.
  const std::string cases[] = {
      "{\"ints\": {\"wins\": 3}, \"floats\": {",  // torn
      "not json at all",
      "[1, 2, 3]",
      "{\"ints\": {\"wins\": \"three\"}, \"floats\": {}}",
      "{\"ints\": {\"wins\": 99999999999}, \"floats\": {}}",
      "{\"ints\": {}}",
  };
  for (const auto& text : cases) {
    log.clear();
    fs::create_directories(file.parent_path());
    // Clears the previous round's copy, so the later check proves that this round moved its own
    // file. The += works on a temporary path and leaves file unchanged.
    fs::remove(fs::path(file) += ".damaged");
    Write(file, text);
    auto s = Open();
    EXPECT_EQ(s.GetInt("wins"), 0) << text;
    EXPECT_FALSE(s.HasKey("wins")) << text;
    ASSERT_EQ(log.size(), 1u) << text;
    EXPECT_TRUE(log[0].starts_with("Stored settings file " + file.string() + " is damaged (")) << log[0];
    EXPECT_TRUE(log[0].ends_with("); moved to " + file.string() + ".damaged and starting with defaults")) << log[0];
    EXPECT_FALSE(fs::exists(file)) << "not trusted again";
    EXPECT_EQ(Slurp(fs::path(file) += ".damaged"), text) << "kept for a look";

    s.SetInt("wins", 1);
    s.Save();
    EXPECT_EQ(Open().GetInt("wins"), 1) << "the game goes on saving";
    // Still one line: the file just saved loads without a complaint.
    EXPECT_EQ(log.size(), 1u);
  }
}

TEST_F(FileSettingsTest, ATornTemporaryFileFromACrashNeverReplacesTheGoodFile) {
  {
    auto s = Open();
    s.SetInt("wins", 5);
    s.Save();
  }
  const std::string good = Slurp(file);
  // A crash between writing the temporary file and the rename leaves both.
  Write(fs::path(file) += ".tmp", "{\"ints\": {\"wins\": 9");
  auto s = Open();
  EXPECT_EQ(s.GetInt("wins"), 5);
  EXPECT_EQ(Slurp(file), good);
  EXPECT_TRUE(log.empty());
  s.SetInt("wins", 6);
  s.Save();
  EXPECT_EQ(Open().GetInt("wins"), 6) << "the next save writes a whole new file over the leftover";
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(FileSettingsTest, AWriteThatFailsHalfwayLeavesTheOldFileIntact) {
  {
    auto s = Open();
    s.SetInt("wins", 5);
    s.Save();
  }
  const std::string good = Slurp(file);
  // In a child process the file-size limit cuts the temporary file short,
  // as a full disk would.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> childLog;
    platform::FileSettings s(file, [&childLog](const std::string& line) { childLog.push_back(line); });
    // Two thousand keys of at least four characters come to far more than the 512 bytes allowed
    // below.
    for (int i = 0; i < 2000; ++i) s.SetInt("key" + std::to_string(i), i);
    // The hard limit is lowered too and an ordinary process cannot raise it again, one more reason
    // to do this in the child.
    struct rlimit limit = {512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    s.Save();
    const bool reported = childLog.size() == 1 && childLog[0].starts_with("Could not save stored settings to ");
    // The child has its own copy of memory, so the exit code carries its verdict to the parent.
    // _exit leaves at once, without running the fixture's cleanup or the remaining tests a second
    // time.
    _exit(reported && s.Dirty() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save is logged and stays pending";
  EXPECT_EQ(Slurp(file), good);
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp")) << "the torn temporary file is removed";
  EXPECT_EQ(Open().GetInt("wins"), 5);
}

TEST_F(FileSettingsTest, AFailedSaveIsLoggedAndTriedAgainLater) {
  // A folder in the temporary file's place blocks the open even for root, whom file permissions
  // would not stop.
  fs::create_directories(fs::path(file) += ".tmp");  // the temporary file cannot be made
  auto s = Open();
  s.SetInt("wins", 2);
  s.Save();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("Could not save stored settings to " + file.string())) << log[0];
  // The store has to stay dirty, or the next Save would find nothing to do and the value would
  // never reach the disk.
  EXPECT_TRUE(s.Dirty());
  EXPECT_FALSE(fs::exists(file));
  fs::remove(fs::path(file) += ".tmp");
  s.Save();
  EXPECT_FALSE(s.Dirty());
  EXPECT_EQ(Open().GetInt("wins"), 2);
}

// Records the calls that make a save durable, by the file or folder each
// one touched, and makes them for real.
class RecordingFileCalls : public platform::FileCalls {
 public:
  // Remembers the name behind a descriptor, as Sync is given the number alone. Descriptor numbers
  // are reused after a close, so a later open overwrites the older name.
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = FileCalls::Open(path, flags, mode);
    if (fd >= 0) names_[fd] = fs::path(path).filename().string();
    return fd;
  }
  int Sync(int fd) override {
    calls.push_back("sync " + names_[fd]);
    return FileCalls::Sync(fd);
  }
  int Rename(const char* from, const char* to) override {
    calls.push_back("rename " + fs::path(from).filename().string() + " " + fs::path(to).filename().string());
    return FileCalls::Rename(from, to);
  }

  std::vector<std::string> calls;

 private:
  std::map<int, std::string> names_;
};

TEST_F(FileSettingsTest, ASaveFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
  RecordingFileCalls calls;
  // The recorder is declared before the store and so is destroyed after it. The null log shows
  // that a store can be made without a callback.
  platform::FileSettings s(file, nullptr, calls);
  s.SetInt("wins", 3);
  s.Save();
  // Without the first flush a power cut may leave an empty file under the
  // real name; without the second the rename itself may be lost.
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"sync settings.json.tmp", "rename settings.json.tmp settings.json",
                                                   "sync data"}));
  EXPECT_EQ(Open().GetInt("wins"), 3);
}

TEST_F(FileSettingsTest, AChangeOfSceneSavesTheStore) {
  auto s = Open();
  platform::LocalDevice device;
  platform::Engine engine({&s, &device, 1, true});
  s.SetInt("wins", 4);
  // Setting a value does not write it, so the file found after the load comes from the scene
  // change.
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(engine.LoadSceneNow("DuelCore"));
  EXPECT_EQ(Open().GetInt("wins"), 4) << "on disk before the new scene's first frame";
  s.SetInt("wins", 5);
  engine.LoadScene("DuelCore");
  // LoadScene leaves a request for the engine to act on, so a frame has to run before the file is
  // read.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Open().GetInt("wins"), 5) << "a load asked for in play saves too";
}

}  // namespace

namespace {

// A file the game cannot read is someone's progress all the same: the game
// runs without it and never writes over it.
TEST_F(FileSettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to play a user who cannot read the file";
  fs::create_directories(file.parent_path());
  const std::string stored = "{\"ints\": {\"fifthDanUnlocked\": 1}, \"floats\": {}}";
  Write(file, stored);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  // Replacing a file by rename takes write access to its folder, not to the file, so the file's
  // own mode would not prevent it.
  fs::permissions(file.parent_path(), fs::perms::all);  // the folder itself stays writable
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Code 3 tells a failed switch of user from a failed check, which gives 4.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    std::vector<std::string> childLog;
    platform::FileSettings s(file, [&childLog](const std::string& line) { childLog.push_back(line); });
    s.SetInt("wins", 1);
    s.Save();
    // Both the opening and the save meet the unreadable file, yet one line is expected in total.
    const bool reportedOnce = childLog.size() == 1 && childLog[0].find("cannot be read") != std::string::npos;
    _exit(s.GetInt("fifthDanUnlocked") == 0 && reportedOnce ? 0 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(file), stored);
}

}  // namespace
