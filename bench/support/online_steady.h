#pragma once

// The online arena's steady frames on both devices of a match: a real
// duel-backend and duel-relay as child processes, two games in this process
// whose relay datagrams pass through the network simulator, each played by
// the online bot, paced at three game seconds to one of the wall clock as
// the online tests are. A frame of a device is steady when that device is in
// the online arena past its warm-up and its multiplayer client met no
// network in it (no event applied, no tick of its streams, no request sent:
// the end of a match sends one): network events may allocate, the rest of
// the frame may not.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "driver/bot/online_bot.h"
#include "driver/game_host.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/room_client.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "relay/relay_process.h"
#include "server/backend_process.h"

namespace bench_support {

class OnlineSteadyPair {
 public:
  static constexpr int kWarmUpFrames = 120;
  static constexpr double kPace = 3.0;  // game seconds to one of the wall clock

  explicit OnlineSteadyPair(const std::filesystem::path& folder)
      : backend_({"--database", (folder / "backend.sqlite3").string()}), relay_() {
    for (int i = 0; i < 2; ++i) {
      driver::GameHost::Options o;
      o.seed = 21 + static_cast<std::uint64_t>(i);
      o.backendUrl = "http://127.0.0.1:" + std::to_string(backend_.port());
      o.relayAddress = "127.0.0.1:" + std::to_string(relay_.port());
      o.simulatedLink = true;
      devices_[i].host = std::make_unique<driver::GameHost>(o);
      devices_[i].name = i == 0 ? "Aki" : "Ben";
      devices_[i].host->engine().LoadSceneNow("OnlinePlayerSelect");
    }
    started_ = std::chrono::steady_clock::now();
  }

  platform::Engine& engine(int device) { return devices_[device].host->engine(); }

  // One frame of both devices. For each, `count(device, mayCount, frame)`
  // runs the engine's frame (`frame()`) with whatever counting it wants
  // around it, then `done(device, steady)` says whether it was steady.
  template <class Count, class Done>
  void Frame(Count&& count, Done&& done) {
    Pace();
    for (int d = 0; d < 2; ++d) {
      Device& dev = devices_[d];
      auto& e = dev.host->engine();
      Drive(dev);
      auto* client = dynamic_cast<platform::RoomClient*>(e.Get<platform::MultiplayerService>());
      const std::uint64_t polls = client ? client->NetworkActivity() : 0;
      const std::string scene = e.CurrentSceneName();
      const bool mayCount = scene == "OnlineArena" && dev.framesInArena >= kWarmUpFrames;
      count(d, mayCount, [&e] { e.Frame(1.0f / 60); });
      const bool stayed = e.CurrentSceneName() == scene;
      dev.framesInArena = scene == "OnlineArena" && stayed ? dev.framesInArena + 1 : 0;
      const bool quiet = client && client->NetworkActivity() == polls;
      done(d, mayCount && stayed && quiet);
    }
    ++frames_;
  }

  // Matches both devices saw begin.
  int arenaVisits(int device) const { return devices_[device].arenaVisits; }

 private:
  struct Device {
    std::unique_ptr<driver::GameHost> host;
    driver::bot::OnlineBot bot;
    std::string name;
    int framesInArena = 0;
    int arenaVisits = 0;
    bool named = false;
    std::string lastScene;
  };

  // Keeps the frames at the online tests' pace, so that the relay's replies
  // arrive when a player's would.
  void Pace() {
    const auto due = started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(frames_ / 60.0 / kPace));
    std::this_thread::sleep_until(due);
  }

  // The player's side: the character, the name a new account is asked for,
  // then the online bot.
  static bool Press(platform::Engine& e, const char* name) {
    platform::GameObject* o = e.Find(name, false);
    auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
    return button && button->Press();
  }
  void Drive(Device& dev) {
    auto& e = dev.host->engine();
    const std::string& scene = e.CurrentSceneName();
    if (scene != dev.lastScene && scene == "OnlineArena") ++dev.arenaVisits;
    dev.lastScene = scene;
    if (scene == "OnlinePlayerSelect") {
      Press(e, "hitoriButton");
      return;
    }
    // A new account names itself before it looks for a match.
    if (!dev.named) {
      platform::GameObject* field = e.Find("nameInput", false);
      auto* input = field ? field->GetComponent<platform::TextInput>() : nullptr;
      if (e.Find("nameWindow", false) && input) {
        input->text = dev.name;
        dev.named = Press(e, "submitButton");
      }
      return;
    }
    dev.bot.BeforeFrame(e);
  }

  server_test::BackendProcess backend_;
  relay_test::RelayProcess relay_;
  Device devices_[2];
  std::chrono::steady_clock::time_point started_;
  long frames_ = 0;
};

}  // namespace bench_support
