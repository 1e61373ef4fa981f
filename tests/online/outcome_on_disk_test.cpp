// The outcome of a match in the settings file itself, with the file store the
// game runs on: a device whose results screen never shows (the app killed
// right after the deciding exchange) still has the match counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "online/match_outcome.h"
#include "platform/storage/file_settings.h"
#include "online_fixture.h"
#include "support/script_runner.h"

namespace {

namespace event = platform::event;

// The settings file, made before the engine that runs on it.
struct SettingsFile {
  testing_support::TempDir dir;
  std::filesystem::path file = dir.path() / "settings.json";
  std::vector<std::string> logged;
  platform::FileSettings store{file, [this](const std::string& line) { logged.push_back(line); }};
};

class OutcomeOnDiskTest : protected SettingsFile, public online_testing::OnlineTest {
 protected:
  OutcomeOnDiskTest() : OnlineTest(SettingsFile::store) {}
};

TEST_F(OutcomeOnDiskTest, TheDecidingExchangeIsInTheFileBeforeTheServiceIsLeft) {
  struct Case {
    int actor;
    int playerOneHealth;
    bool won;
  };
  const Case cases[] = {{1, 2, true}, {1, 0, false}, {2, 0, true}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "actor " << c.actor << ", player one's health " << c.playerOneHealth);
    std::filesystem::remove(file);
    settings.SetInt("LifetimeWins", 10);
    settings.SetInt("LifetimeLosses", 7);
    settings.SetInt("OnlineWinStreak", 4);
    settings.Save();
    LoadMatch(c.actor);
    // Player one's clock, whose stream decides on player two's device.
    platform::GameObject* playerOnesClock = c.actor == 2 ? Arrive("canvas", 1) : nullptr;
    fake.ClearRequests();
    auto& gm = GM();
    gm.onlineLifetimeWins = 10;
    gm.onlineLifetimeLosses = 7;
    gm.onlineWinStreak = 4;
    auto* clock = Clock();
    ASSERT_NE(clock, nullptr);
    const int playerTwoHealth = c.playerOneHealth > 0 ? 0 : 2;
    if (playerOnesClock) {
      Stream(*playerOnesClock, {3.0f, std::int32_t{c.playerOneHealth}, std::int32_t{playerTwoHealth}});
      Frames(1);
    }
    clock->PlayerOneCurrentHealth = c.playerOneHealth;
    clock->PlayerTwoCurrentHealth = playerTwoHealth;
    online::RecordOutcome(*clock, clock, &Transition());

    // No frame has run: what a killed app would leave behind.
    platform::FileSettings onDisk(file, [](const std::string&) {});
    EXPECT_EQ(onDisk.GetInt("LifetimeWins"), c.won ? 11 : 10);
    EXPECT_EQ(onDisk.GetInt("LifetimeLosses"), c.won ? 7 : 8);
    EXPECT_EQ(onDisk.GetInt("OnlineWinStreak"), c.won ? 5 : 0);
    EXPECT_FALSE(settings.Dirty());
    Load("MainMenu");
    fake.Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
  }
  EXPECT_TRUE(logged.empty());
}

}  // namespace
