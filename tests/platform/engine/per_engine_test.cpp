#include "platform/engine/per_engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "duel/camera_shake.h"
#include "leaderboard/quest_scorely_manager.h"
#include "platform/device/local_device.h"
#include "platform/storage/memory_settings.h"

namespace {

// One device of an online test: its own store, device and engine.
struct Device {
  explicit Device(std::uint64_t seed) : engine({&settings, &device, seed, true}) {
    EXPECT_TRUE(engine.LoadSceneNow("Arena"));
    engine.CreateObject("questScores").AddComponent<leaderboard::QuestScorelyManager>();
    engine.Frame(1.0f / 60);
  }
  platform::MemorySettings settings;
  platform::LocalDevice device;
  platform::Engine engine;
};

// The game's singletons, each read through its class's static.
struct Singleton {
  const char* name;
  platform::Component* (*of)(const platform::Engine&);
};
const Singleton kSingletons[] = {
    {"GameManager",
     [](const platform::Engine& e) -> platform::Component* { return core::GameManager::_instance.get(e); }},
    {"AudioManager",
     [](const platform::Engine& e) -> platform::Component* { return core::AudioManager::instance.get(e); }},
    {"CameraShake",
     [](const platform::Engine& e) -> platform::Component* { return duel::CameraShake::instance.get(e); }},
    {"QuestScorelyManager",
     [](const platform::Engine& e) -> platform::Component* {
       return leaderboard::QuestScorelyManager::instance.get(e);
     }},
};

TEST(PerEngine, TwoEnginesInOneProcessKeepTheirSingletonsApart) {
  auto first = std::make_unique<Device>(1);
  Device second(2);
  for (const auto& s : kSingletons) {
    platform::Component* a = s.of(first->engine);
    platform::Component* b = s.of(second.engine);
    ASSERT_TRUE(a && b) << s.name;
    EXPECT_EQ(&a->engine(), &first->engine) << s.name;
    EXPECT_EQ(&b->engine(), &second.engine) << s.name;
    // The persistent managers keep the first one: the second device's must
    // not be taken for a copy of the first device's and remove itself.
    EXPECT_FALSE(b->gameObject().PendingDestroy()) << s.name;
  }
  EXPECT_EQ(second.engine.Errors(), std::vector<std::string>{});

  // A choice made on one device is not the other's.
  core::GameManager::_instance.get(first->engine)->chaos = true;
  EXPECT_TRUE(core::IsShikatsuRun(first->engine));
  EXPECT_FALSE(core::IsShikatsuRun(second.engine));

  // A shaker created on one device does not replace the other's.
  auto* shaker = duel::CameraShake::instance.get(second.engine);
  first->engine.CreateObject("camera2").AddComponent<duel::CameraShake>();
  EXPECT_EQ(duel::CameraShake::instance.get(second.engine), shaker);

  // One device going away takes only its own; the other's last across loads.
  first.reset();
  second.engine.LoadSceneNow("Arena");
  second.engine.Frame(1.0f / 60);
  for (const auto& s : {kSingletons[0], kSingletons[1]}) {
    platform::Component* b = s.of(second.engine);
    ASSERT_NE(b, nullptr) << s.name;
    EXPECT_FALSE(b->gameObject().PendingDestroy()) << s.name;
  }
}

}  // namespace
