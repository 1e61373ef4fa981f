#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/storage/memory_settings.h"

namespace testing_support {

// Every scene with a builder: the ordered scene list, then the bare round
// clock. Tests over every screen take their list from here.
std::vector<std::string> EveryScene();

// An engine with in-memory settings, a local device, strict names and a
// fixed seed. A test fails if the engine reported any error it did not take.
class GameTest : public ::testing::Test {
 protected:
  GameTest();
  // The engine's settings in `store` instead (a settings file, say), which
  // is built before the fixture and outlives it.
  explicit GameTest(platform::MemorySettings& store);
  void TearDown() override;

  platform::Engine& E() { return *engine_; }

 private:
  platform::MemorySettings inMemory_;

 protected:
  platform::MemorySettings& settings;
  platform::LocalDevice device;

  void Frames(int n, float dt = 1.0f / 60.0f);
  // Runs frames of `dt` until `seconds` of unscaled time have passed.
  void Run(float seconds, float dt = 1.0f / 60.0f);
  void Load(const std::string& scene);
  // Errors reported so far, taken (so TearDown does not fail on them).
  std::vector<std::string> TakeErrors() { return engine_->TakeErrors(); }

 private:
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
