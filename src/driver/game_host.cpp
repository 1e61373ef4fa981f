/*
 * Assembles a run of the game: settings storage and the device first, then the engine built on
 * them, then the outside services registered with that engine. The engine is handed plain pointers
 * while the host keeps ownership, so teardown has to take the engine down before the services,
 * settings and device it was given. Backend and relay addresses left empty fall back to the
 * environment and then to a default, while an empty data folder selects storage in memory.
 */
#include "driver/game_host.h"

#include <chrono>
#include <cstdlib>

#include "platform/ads/local_test_ad_service.h"
#include "platform/backend/backend_address.h"
#include "platform/backend/live/http_backend_service.h"
#include "platform/multiplayer/live/enet_multiplayer_service.h"
#include "platform/storage/file_settings.h"
#include "platform/storage/memory_settings.h"

namespace driver {

// A variable that is set but empty counts as unset, so the next choice is tried. With neither
// usable, the folder lies under the current directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "sword-duel";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "sword-duel";
  }
  return std::filesystem::current_path() / "sword-duel-data";
}

std::string ResolveRelayAddress(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("DUEL_RELAY_ADDRESS"); env && *env) return env;
  return platform::EnetMultiplayerService::Settings{}.address;
}

// device_ reads options_.dataDir because the parameter has already been moved from; this relies on
// options_ being declared before device_ in the class.
GameHost::GameHost(Options options) : options_(std::move(options)), device_(options_.dataDir) {
  device_.SetEcho(options_.echoLog);
  if (options_.dataDir.empty()) {
    settings_ = std::make_unique<platform::MemorySettings>();
  } else {
    // The callback logs through device_, which is built before settings_ and destroyed after it.
    settings_ = std::make_unique<platform::FileSettings>(options_.dataDir / "settings.json",
                                                         [this](const std::string& line) { device_.Log(line); });
  }
  platform::Engine::Config config;
  config.settings = settings_.get();
  config.device = &device_;
  config.seed = options_.seed;
  config.strictNames = options_.strictNames;
  engine_ = std::make_unique<platform::Engine>(config);
  InstallServices();
}

GameHost::~GameHost() {
  Shutdown();
  engine_.reset();  // components may still talk to services while they go
  owned_.clear();
}

void GameHost::InstallServices() {
  // Outside services (backend, advertising) are installed here.
  // Backend: duel-backend over HTTP, at --backend, DUEL_BACKEND_URL or the local default.
  platform::HttpBackendService::Options http;
  http.caFile = options_.backendCa;
  // The service lives on the heap, so this reference stays valid for the ticket callback below
  // while owned_ grows.
  auto& backend = Own(std::make_unique<platform::HttpBackendService>(
      platform::ResolveBackendUrl(options_.backendUrl.empty() ? std::nullopt
                                                              : std::optional<std::string>(options_.backendUrl)),
      http));
  engine_->Provide<platform::BackendService>(&backend);
  engine_->AddPolledService(&backend);
  // Advertising: the local test-ad service, which needs no network.
  auto& ads = Own(std::make_unique<platform::LocalTestAdService>(*engine_));
  engine_->Provide<platform::AdService>(&ads);
  engine_->AddPolledService(&ads);
  // Multiplayer: duel-relay over ENet, at --relay, DUEL_RELAY_ADDRESS or the local default.
  platform::EnetMultiplayerService::Settings relay;
  relay.address = ResolveRelayAddress(options_.relayAddress);
  if (!options_.netsim.empty()) {
    std::string error;
    // Text that does not parse leaves netsim unset and the run goes on, either without a simulator
    // or, with simulatedLink, with a default one.
    relay.netsim = platform::ParseNetSim(options_.netsim, &error);
    if (!relay.netsim) device_.Log("netsim settings refused: " + error);
  }
  if (!relay.netsim && options_.simulatedLink) relay.netsim = platform::NetSimSettings{};
  // Each connection shows the relay a fresh ticket of the backend session.
  relay.ticketSource = [&backend](std::function<void(std::string)> answer) {
    backend.GetRelayTicket(std::move(answer));
  };
  if (options_.relayPeerTimeoutMs > 0) relay.peerTimeout = std::chrono::milliseconds(options_.relayPeerTimeoutMs);
  auto& multiplayer = Own(std::make_unique<platform::EnetMultiplayerService>(*engine_, relay));
  engine_->Provide<platform::MultiplayerService>(&multiplayer);
  engine_->AddPolledService(&multiplayer);
}

void GameHost::Shutdown() {
  if (settings_) settings_->Save();
}

}  // namespace driver
