/*
 * Exercises a device object directly, with no engine around it: which addresses it agrees to open,
 * how its identifier survives from one run to the next, how its log is read and trimmed, and its
 * simple state. Each test makes its own devices, so recorded addresses and log lines do not carry
 * over. The identifier test is different in that several devices point at one temporary folder in
 * turn, because the file on disk is what links them.
 */
#include "platform/device/local_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/script_runner.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenURL, OnlyHttpAndHttpsAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/contact", true},
      {"http://example.org", true},
      {"https://example.org/a?b=c&d=e#f", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org", false},
      {"HTTPS//example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/ space", false},
      {"https://example.org/`reboot`", false},
      {"https://example.org/\";rm -rf", false},
      {"https://example.org/\nnext", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // A new device for each case keeps the log count below exact: one refusal must give one line.
    platform::LocalDevice device;
    std::vector<std::string> handedOn;
    device.SetOpener([&handedOn](const std::string& u) {
      handedOn.push_back(u);
      return true;
    });
    EXPECT_EQ(device.OpenURL(c.url), c.opened) << c.url;
    // The return value alone would not show that a refused address stayed away from the opener, so
    // the calls are counted as well.
    EXPECT_EQ(handedOn.size(), c.opened ? 1u : 0u) << c.url;
    if (!c.opened) {
      ASSERT_EQ(device.LogLines().size(), 1u) << c.url;
      EXPECT_EQ(device.LogLines()[0],
                "Refused to open \"" + std::string(c.url) + "\": only http and https addresses are opened");
    }
  }
}

TEST(OpenURL, WithoutAnOpenerTheAddressIsRecorded) {
  platform::LocalDevice device;
  EXPECT_TRUE(device.OpenURL("https://example.org"));
  EXPECT_EQ(device.OpenedUrls(), (std::vector<std::string>{"https://example.org"}));
  // The opener's own result is passed back, so a caller can tell a failed opening from a refused
  // address only by the log.
  device.SetOpener([](const std::string&) { return false; });
  EXPECT_FALSE(device.OpenURL("https://example.org")) << "an opener that fails says so";
}

TEST(DeviceIdentifier, IsMadeOnceAndKeptInTheDataFolder) {
  testing_support::TempDir dir;
  std::string first;
  {
    // The inner scope ends this device before the next one is made, so the second must get the
    // identifier from the folder and not from memory.
    platform::LocalDevice device(dir.path() / "data");
    first = device.UniqueIdentifier();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(device.UniqueIdentifier(), first);
  }
  platform::LocalDevice again(dir.path() / "data");
  EXPECT_EQ(again.UniqueIdentifier(), first);
  EXPECT_NE(platform::LocalDevice().UniqueIdentifier(), first) << "with no folder, a new one each run";

  // A damaged identifier file is replaced by a new identifier.
  {
    // The stream closes at the end of its scope, which puts the damaged text on disk before the
    // next device reads it.
    std::ofstream out(dir.path() / "data" / "device-id", std::ios::trunc);
    out << "bad id; with spaces\n";
  }
  platform::LocalDevice replaced(dir.path() / "data");
  const std::string fresh = replaced.UniqueIdentifier();
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh.find(' '), std::string::npos);
  // A third device shows that the replacement was written back to the folder and not just held by
  // the device that made it.
  EXPECT_EQ(platform::LocalDevice(dir.path() / "data").UniqueIdentifier(), fresh);
}

TEST(DeviceLog, NewLinesAreReadOnce) {
  platform::LocalDevice device;
  device.Log("one");
  device.Log("two");
  EXPECT_EQ(device.TakeNewLogLines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(device.TakeNewLogLines().empty());
  device.Log("three");
  EXPECT_EQ(device.TakeNewLogLines(), (std::vector<std::string>{"three"}));
  // Taking lines moves a reading position and removes nothing here: all three are still in the
  // log.
  EXPECT_EQ(device.LogLines().size(), 3u);
}

TEST(DeviceLog, KeepsATailUnlessAReaderHasNotTakenTheLines) {
  const std::size_t many = platform::LocalDevice::kLogTail * 3;
  for (bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "reader" : "no reader");
    platform::LocalDevice device;
    device.SetLogReader(reader);
    for (std::size_t i = 0; i < many; ++i) device.Log("line " + std::to_string(i));
    const std::vector<std::string> taken = device.TakeNewLogLines();
    if (reader) {
      ASSERT_EQ(taken.size(), many);
    } else {
      // With no reader the log may drop old lines, but what is left stays between one tail and
      // just under two.
      ASSERT_GE(taken.size(), platform::LocalDevice::kLogTail);
      ASSERT_LT(taken.size(), 2 * platform::LocalDevice::kLogTail);
    }
    EXPECT_EQ(taken.front(), "line " + std::to_string(many - taken.size()));
    EXPECT_EQ(taken.back(), "line " + std::to_string(many - 1));
    // Once taken, only a tail stays however long the game runs.
    for (std::size_t i = 0; i < many; ++i) {
      device.Log("next " + std::to_string(i));
      if (reader) {
        // The reader has to take each line as it comes, since lines not yet taken are kept and
        // would soon break the limit below.
        ASSERT_EQ(device.TakeNewLogLines(), (std::vector<std::string>{"next " + std::to_string(i)}));
      }
      ASSERT_LT(device.LogLines().size(), 2 * platform::LocalDevice::kLogTail);
    }
    EXPECT_EQ(device.LogLines().back(), "next " + std::to_string(many - 1));
  }
}

TEST(DeviceState, ReachabilityQuitAndVibration) {
  platform::LocalDevice device;
  EXPECT_EQ(device.InternetReachability(), platform::Reachability::kLocalNetwork);
  device.SetReachability(platform::Reachability::kNotReachable);
  EXPECT_EQ(device.InternetReachability(), platform::Reachability::kNotReachable);
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
  device.Vibrate();
  device.Vibrate();
  EXPECT_EQ(device.Vibrations(), 2);
  EXPECT_FALSE(device.IsIPhone());
}

}  // namespace
