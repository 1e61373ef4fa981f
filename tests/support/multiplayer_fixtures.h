#pragma once

// What the multiplayer tests put on objects and listen with: a component
// that streams one item of each type, a listener that writes down every
// event it hears, in order, and a scene with a streamed scene object and a
// template to create networked objects from.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_listener.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/multiplayer/network_view.h"
#include "platform/multiplayer/state_stream.h"

namespace testing_support {

using platform::DisconnectCause;
using platform::Player;
using platform::RoomFailure;
using platform::RoomInfo;
using platform::StateStream;

// A streamed component: one item of each type.
class MultiplayerProbe : public platform::Behaviour<MultiplayerProbe>, public platform::StateStreamObserver {
 public:
  static constexpr const char* kTypeName = "MultiplayerProbe";
  void OnStateStream(StateStream& s) override {
    s.Serialize(flag);
    s.Serialize(count);
    s.Serialize(value);
    ++calls;
  }
  bool flag = false;
  std::int32_t count = 0;
  float value = 0;
  int calls = 0;
};

class MultiplayerRecorder : public platform::MultiplayerListener {
 public:
  std::weak_ptr<char> ListenerLifetime() const override { return alive; }
  void OnConnectedToMaster() override { events.push_back("connected"); }
  void OnDisconnected(DisconnectCause c) override {
    events.push_back(std::string("disconnected ") + DisconnectCauseName(c));
  }
  void OnJoinedLobby() override { events.push_back("lobby"); }
  // "rooms a:1/2,b:2/2": each entry's name and count, "-" when removed.
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
    std::string line = "rooms";
    for (const auto& r : rooms) {
      line += (line == "rooms" ? " " : ",") + r.name + ":" + std::to_string(r.playerCount) + "/" +
              std::to_string(r.maxPlayers) + (r.removedFromList ? "-" : "");
    }
    events.push_back(line);
  }
  void OnCreatedRoom() override { events.push_back("created"); }
  void OnCreateRoomFailed(RoomFailure c, const std::string& m) override {
    events.push_back(std::string("create failed ") + RoomFailureName(c) + " " + m);
  }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnJoinRoomFailed(RoomFailure c, const std::string& m) override {
    events.push_back(std::string("join failed ") + RoomFailureName(c) + " " + m);
  }
  void OnJoinRandomFailed(RoomFailure c, const std::string& m) override {
    events.push_back(std::string("random failed ") + RoomFailureName(c) + " " + m);
  }
  void OnLeftRoom() override { events.push_back("left"); }
  void OnPlayerEnteredRoom(const Player& p) override { events.push_back("entered " + Describe(p)); }
  void OnPlayerLeftRoom(const Player& p) override { events.push_back("gone " + Describe(p)); }
  void OnMasterClientSwitched(const Player& p) override { events.push_back("master " + Describe(p)); }
  void OnNickNameChanged(const Player& p) override { events.push_back("nick " + Describe(p)); }
  static std::string Describe(const Player& p) {
    return std::to_string(p.actorNumber) + ":" + p.nickName + (p.isInactive ? " inactive" : "");
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::shared_ptr<char> alive = std::make_shared<char>(0);
  std::vector<std::string> events;
};

// A scene object "clock" streamed as scene view 1 (when `withClock`), and a
// hidden template "fighter" registered with the scene's multiplayer service.
inline void BuildStreamedScene(platform::Engine& e, bool withClock) {
  if (withClock) {
    auto& clock = e.CreateObject("clock");
    clock.AddComponent<platform::NetworkView>().sceneViewId = 1;
    clock.AddComponent<MultiplayerProbe>();
  }
  auto& fighter = e.CreateObject("fighter");
  fighter.SetActive(false);
  fighter.AddComponent<MultiplayerProbe>();
  if (auto* mp = e.Get<platform::MultiplayerService>()) mp->RegisterTemplate(fighter);
}

}  // namespace testing_support
