// The outcome of a match in the settings file itself, with the file store the
// game runs on: a device whose results screen never shows (the app killed
// right after the deciding exchange) still has the match counted.
#include <gtest/gtest.h>

#include <memory>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "online/match_outcome.h"
#include "online/online_timer.h"
#include "online/online_transition.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/fake_multiplayer_service.h"
#include "platform/multiplayer/network_view.h"
#include "platform/storage/file_settings.h"
#include "online_fixture.h"
#include "support/script_runner.h"

namespace {

namespace event = platform::event;
namespace request = platform::request;

class OutcomeOnDiskTest : public ::testing::Test {
 protected:
  OutcomeOnDiskTest() {
    platform::Engine::Config config;
    config.settings = &settings;
    config.device = &device;
    config.seed = 12345;
    config.strictNames = true;
    engine = std::make_unique<platform::Engine>(config);
    fake = std::make_unique<platform::FakeMultiplayerService>(*engine);
    engine->Provide<platform::MultiplayerService>(fake.get());
    engine->AddPolledService(fake.get());
    engine->Provide<platform::BackendService>(&backend);
    engine->AddPolledService(&backend);
  }
  void TearDown() override { EXPECT_TRUE(engine->Errors().empty()); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }

  // The match scene in the duel room as `actor`, this device's creations numbered.
  void LoadMatch(int actor) {
    if (!core::GameManager::_instance.get(*engine)) {
      engine->CreateObject("GameManager").AddComponent<core::GameManager>();
      core::PlaceAudioManager(*engine);
    }
    core::SetCharacterFromCode(*core::GameManager::_instance.get(*engine), 1);
    ASSERT_TRUE(fake->Connect());
    fake->Push(event::ConnectedToMaster{});
    Frames(1);
    ASSERT_TRUE(fake->JoinRoom("duel"));
    fake->Push(event::JoinedRoom{online_testing::DuelRoom(), actor, false});
    Frames(1);
    ASSERT_TRUE(engine->LoadSceneNow("OnlineArena"));
    Frames(2);
    for (const auto& r : fake->Requests<request::CreateObject>()) {
      auto object = r.object;
      object.id = nextId_++;
      fake->Push(event::ObjectCreated{object, r.tag});
    }
    Frames(1);
    if (actor == 2) {
      // Player one's clock, whose stream decides on this device.
      platform::NetworkedObjectInfo canvas;
      canvas.id = clockId_ = nextId_++;
      canvas.templateName = "canvas";
      canvas.ownerActor = 1;
      fake->Push(event::ObjectCreated{canvas, 0});
      Frames(1);
    }
    fake->ClearRequests();
  }

  testing_support::TempDir dir;
  std::filesystem::path file = dir.path() / "settings.json";
  std::vector<std::string> logged;
  platform::FileSettings settings{file, [this](const std::string& line) { logged.push_back(line); }};
  platform::LocalDevice device;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::FakeMultiplayerService> fake;
  platform::FakeBackendService backend;
  std::int32_t nextId_ = 1;
  std::int32_t clockId_ = 0;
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
    auto& gm = *core::GameManager::_instance.get(*engine);
    gm.onlineLifetimeWins = 10;
    gm.onlineLifetimeLosses = 7;
    gm.onlineWinStreak = 4;
    auto* clock = engine->FindFirst<online::Online_Timer>();
    ASSERT_NE(clock, nullptr);
    const int playerTwoHealth = c.playerOneHealth > 0 ? 0 : 2;
    if (c.actor == 2) {
      fake->Push(event::StreamReceived{{false, clockId_}, 0, {3.0f, std::int32_t{c.playerOneHealth}, std::int32_t{playerTwoHealth}}});
      Frames(1);
    }
    clock->PlayerOneCurrentHealth = c.playerOneHealth;
    clock->PlayerTwoCurrentHealth = playerTwoHealth;
    online::RecordOutcome(*clock, clock, engine->FindFirst<online::Online_Transition>());

    // No frame has run: what a killed app would leave behind.
    platform::FileSettings onDisk(file, [](const std::string&) {});
    EXPECT_EQ(onDisk.GetInt("LifetimeWins"), c.won ? 11 : 10);
    EXPECT_EQ(onDisk.GetInt("LifetimeLosses"), c.won ? 7 : 8);
    EXPECT_EQ(onDisk.GetInt("OnlineWinStreak"), c.won ? 5 : 0);
    EXPECT_FALSE(settings.Dirty());
    ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
    fake->Push(event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
  }
  EXPECT_TRUE(logged.empty());
}

}  // namespace
