#pragma once

// A game with no window and nothing stored, on its own seed: what duel-script
// runs on, for the benchmarks that play whole runs headless.

#include <cstdint>
#include <memory>

#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/storage/memory_settings.h"

namespace bench_support {

struct HeadlessGame {
  explicit HeadlessGame(std::uint64_t seed) {
    platform::Engine::Config config;
    config.settings = &settings;
    config.device = &device;
    config.seed = seed;
    engine = std::make_unique<platform::Engine>(config);
  }
  platform::MemorySettings settings;
  platform::LocalDevice device;
  std::unique_ptr<platform::Engine> engine;
};

}  // namespace bench_support
