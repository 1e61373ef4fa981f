#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace driver {

// Everything a run of the game needs besides a window: the stored settings,
// the device, the engine and the outside services. The headless driver and
// the window client build the game through this one place.
class GameHost {
 public:
  struct Options {
    // The data folder (stored settings and device identifier); empty: in memory only.
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    std::string backendUrl;  // empty: the environment's or the default
    // PEM file of the authority that signed an https:// backend's certificate; empty: the system's.
    std::string backendCa;
    // The relay as host:port; empty: DUEL_RELAY_ADDRESS or the local default.
    std::string relayAddress;
    // Network simulator settings for the relay's datagrams ("latency=120,loss=0.1"); empty: none.
    std::string netsim;
    // The relay's datagrams pass through the simulator even without settings,
    // so that a script can cut the connection (the driver's `cut`).
    bool simulatedLink = false;
    // How long the relay may stay silent before it counts as gone; 0: the client's default.
    std::uint32_t relayPeerTimeoutMs = 0;
    bool strictNames = true;
    bool echoLog = false;
  };

  explicit GameHost(Options options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  platform::Engine& engine() { return *engine_; }
  platform::LocalDevice& device() { return device_; }
  platform::StoredSettings& settings() { return *settings_; }
  const Options& options() const { return options_; }

  // Keeps a service alive as long as the host (services are installed in
  // game_host.cpp; a tool may add its own).
  template <class T>
  T& Own(std::unique_ptr<T> service) {
    T& ref = *service;
    owned_.push_back(std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); }));
    return ref;
  }

  // Saves the stored settings, as quitting the game does.
  void Shutdown();

 private:
  void InstallServices();

  Options options_;
  platform::LocalDevice device_;
  std::unique_ptr<platform::StoredSettings> settings_;
  std::unique_ptr<platform::Engine> engine_;
  std::vector<std::shared_ptr<void>> owned_;
};

// The relay address a host uses: `given`, else DUEL_RELAY_ADDRESS, else 127.0.0.1:8450.
std::string ResolveRelayAddress(const std::string& given);

// The user's data folder for the game: $XDG_DATA_HOME/sword-duel, else
// ~/.local/share/sword-duel.
std::filesystem::path DefaultDataDir();

}  // namespace driver
