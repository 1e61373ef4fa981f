#pragma once

// Shared set-up of the online duel's tests: one device with the fake
// multiplayer service and the fake backend, put in a two-player room as
// player one (actor 1, the master) or player two (actor 2); the other
// device is the test, which pushes what that device's objects would send.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "online/online_timer.h"
#include "online/online_transition.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/fake_multiplayer_service.h"
#include "platform/multiplayer/network_view.h"
#include "support/game_test.h"

namespace online_testing {

namespace request = platform::request;
namespace event = platform::event;

inline platform::Room DuelRoom() {
  platform::Room room;
  room.name = "duel";
  room.maxPlayers = 2;
  room.masterActor = 1;
  room.players = {{1, "Aki", false}, {2, "Ben", false}};
  return room;
}

// Player two's relay's 11 items: taunt (h, m, l), attack (h, m, l), character (five).
inline std::vector<platform::StateItem> RelayItems(int taunt, int attack, int character) {
  std::vector<platform::StateItem> items;
  for (int i = 0; i < 3; ++i) items.emplace_back(i == taunt);
  for (int i = 0; i < 3; ++i) items.emplace_back(i == attack);
  for (int i = 0; i < 5; ++i) items.emplace_back(i == character);
  return items;
}

class OnlineTest : public testing_support::GameTest {
 protected:
  OnlineTest() { ProvideServices(); }
  explicit OnlineTest(platform::MemorySettings& store) : GameTest(store) { ProvideServices(); }

  core::GameManager& PlaceManagers() {
    if (auto* live = core::GameManager::_instance.get(E())) return *live;
    auto& gm = E().CreateObject("GameManager").AddComponent<core::GameManager>();
    core::PlaceAudioManager(E());
    return gm;
  }
  core::GameManager& GM() { return *core::GameManager::_instance.get(E()); }

  // Connected and in `room` as `actor`, with the requests so far forgotten.
  void EnterRoom(int actor, platform::Room room = DuelRoom()) {
    ASSERT_TRUE(fake.Connect());
    fake.Push(event::ConnectedToMaster{});
    Frames(1);
    ASSERT_TRUE(fake.JoinRoom(room.name));
    fake.Push(event::JoinedRoom{std::move(room), actor, false});
    Frames(1);
    fake.ClearRequests();
  }

  // The match scene in the room as `actor`, player one as Hitori; its first
  // frames have run (this device's objects are created and numbered).
  void LoadMatch(int actor) {
    PlaceManagers();
    core::SetCharacterFromCode(GM(), 1);
    EnterRoom(actor);
    Load("OnlineArena");
    Frames(2);
    NumberCreations();
  }

  // The service numbers every creation of this device it has not answered yet.
  void NumberCreations() {
    for (const auto& r : fake.Requests<request::CreateObject>()) {
      if (numbered_ >= r.tag) continue;
      auto object = r.object;
      object.id = nextId_++;
      fake.Push(event::ObjectCreated{object, r.tag});
      numbered_ = r.tag;
    }
    Frames(1);
  }

  // An object of the other device arrives from the service.
  platform::GameObject* Arrive(const std::string& templateName, int owner) {
    platform::NetworkedObjectInfo info;
    info.id = nextId_++;
    info.templateName = templateName;
    info.ownerActor = owner;
    fake.Push(event::ObjectCreated{info, 0});
    Frames(1);
    auto* view = fake.FindView({false, info.id});
    return view ? &view->gameObject() : nullptr;
  }

  // A stream of the other device for `object`.
  void Stream(platform::GameObject& object, std::vector<platform::StateItem> items) {
    fake.Push(
        event::StreamReceived{{false, object.GetComponent<platform::NetworkView>()->ViewId()}, 0, std::move(items)});
  }

  // Player one's device with player two's relay and fighter in place.
  void Duel() {
    LoadMatch(1);
    auto* relay = Arrive("playerTwoTimerController", 2);
    Stream(*relay, RelayItems(1, 1, 0));
    Frames(2);
    NumberCreations();
    fake.ClearRequests();
  }
  online::Online_Timer* Clock() { return E().FindFirst<online::Online_Timer>(); }
  online::Online_Transition& Transition() { return *E().FindFirst<online::Online_Transition>(); }

  // The templates this device asked the service to create, in order.
  std::vector<std::string> Created() {
    std::vector<std::string> names;
    for (const auto& r : fake.Requests<request::CreateObject>()) names.push_back(r.object.templateName);
    return names;
  }

  bool Shown(const char* name) {
    platform::GameObject* o = E().Find(name, true);
    return o && o->activeInHierarchy();
  }

  // The screen's sign-in succeeds as account "acc"; the rating board it then
  // asks about answers `reply`, or fails without one.
  void AnswerRatingBoard(const std::optional<platform::LeaderboardResult>& reply) {
    const auto login = backend.LastCall(platform::FakeBackendService::Kind::kLogin);
    ASSERT_TRUE(login);
    backend.SucceedLogin(*login, platform::LoginResult{"acc", false, std::nullopt});
    Frames(1);
    const auto asked = backend.LastCall(platform::FakeBackendService::Kind::kGetLeaderboardAroundPlayer);
    ASSERT_TRUE(asked);
    EXPECT_EQ(backend.calls()[*asked].aroundPlayer.statisticName, "Online_Rating");
    if (reply) {
      backend.SucceedLeaderboard(*asked, *reply);
    } else {
      backend.Fail(*asked, platform::BackendError("", 503, "StoreUnavailable", "away"));
    }
    Frames(1);
  }

  platform::FakeMultiplayerService fake{E()};
  platform::FakeBackendService backend;

 private:
  void ProvideServices() {
    E().Provide<platform::MultiplayerService>(&fake);
    E().AddPolledService(&fake);
    E().Provide<platform::BackendService>(&backend);
    E().AddPolledService(&backend);
  }

  std::uint32_t numbered_ = 0;
  std::int32_t nextId_ = 1;
};

}  // namespace online_testing
