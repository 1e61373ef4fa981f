/*
 * Builds an engine with fixed settings for each test, steps it frame by frame, and fails the test
 * in TearDown() on errors the engine still holds.
 */
#include "support/game_test.h"

#include <cmath>

#include "platform/engine/scene_catalog.h"

namespace testing_support {

std::vector<std::string> EveryScene() {
  std::vector<std::string> names;
  for (const auto& n : platform::SceneCatalog::Order()) {
    if (platform::SceneCatalog::BuilderFor(n)) names.push_back(n);
  }
  names.push_back("DuelCore");
  return names;
}

// Only binds a reference here; the delegated constructor builds inMemory_ before the engine gets
// its address.
GameTest::GameTest() : GameTest(inMemory_) {}

GameTest::GameTest(platform::MemorySettings& store) : settings(store) {
  platform::Engine::Config config;
  config.settings = &settings;
  config.device = &device;
  config.seed = 12345;
  config.strictNames = true;
  engine_ = std::make_unique<platform::Engine>(config);
}

void GameTest::TearDown() {
  std::string all;
  for (const auto& e : engine_->Errors()) all += "\n  " + e;
  EXPECT_TRUE(engine_->Errors().empty()) << "engine errors:" << all;
}

void GameTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine_->Frame(dt);
}

void GameTest::Run(float seconds, float dt) {
  // The small subtraction absorbs float error: 60.00005 gives 60 frames, not 61, while 2.5 still
  // rounds up to 3.
  const int n = static_cast<int>(std::ceil(seconds / dt - 1e-4));
  Frames(n, dt);
}

void GameTest::Load(const std::string& scene) { ASSERT_TRUE(engine_->LoadSceneNow(scene)) << scene; }

}  // namespace testing_support
