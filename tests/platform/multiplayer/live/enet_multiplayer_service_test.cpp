// The game's multiplayer client over ENet against a real duel-relay process
// on loopback: every device is an engine of its own with its own client.
#include "platform/multiplayer/live/enet_multiplayer_service.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "net/codec.h"
#include "platform/backend/live/http_backend_service.h"
#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_catalog.h"
#include "platform/multiplayer/network_view.h"
#include "platform/storage/memory_settings.h"
#include "relay/relay_process.h"
#include "support/multiplayer_fixtures.h"
#include "support/script_runner.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;
using relay_test::RelayProcess;
using testing_support::MultiplayerProbe;
using testing_support::MultiplayerRecorder;
using Clock = std::chrono::steady_clock;
using Events = std::vector<std::string>;

// A relay on a port the system picks, or on `port` (a restart).
std::unique_ptr<RelayProcess> StartRelay(std::vector<std::string> args = {}, int port = 0) {
  // Tests otherwise learn the port from the running process. A restart has to name it, because a
  // client keeps the address it was given.
  if (port != 0) args.insert(args.begin(), {"--listen", "127.0.0.1:" + std::to_string(port)});
  return std::make_unique<RelayProcess>(args);
}

void BuildLobby(Engine& e) { e.CreateObject("lobby"); }
// Registered during static initialisation, so both scenes are known by the time the first Device
// loads its lobby.
const bool kLobby = SceneCatalog::Register("RelayTestLobby", &BuildLobby);
const bool kArena =
    SceneCatalog::Register("RelayTestArena", [](Engine& e) { testing_support::BuildStreamedScene(e, true); });

// One device: an engine, its client of the relay and a listener.
struct Device {
  explicit Device(const std::string& address, std::optional<NetSimSettings> netsim = std::nullopt,
                  std::chrono::milliseconds peerTimeout = 5000ms, HttpBackendService* backend = nullptr,
                  std::chrono::milliseconds ticketRenewal = 60s) {
    Engine::Config config;
    config.settings = &settings;
    config.device = &device;
    engine = std::make_unique<Engine>(config);
    EnetMultiplayerService::Settings s;
    s.address = address;
    s.netsim = netsim;
    s.peerTimeout = peerTimeout;
    s.connectTimeout = 10s;
    s.ticketRenewal = ticketRenewal;
    if (backend) {
      s.ticketSource = [backend](std::function<void(std::string)> answer) {
        backend->GetRelayTicket(std::move(answer));
      };
      engine->AddPolledService(backend);
    }
    mp = std::make_unique<EnetMultiplayerService>(*engine, s);
    engine->Provide<MultiplayerService>(mp.get());
    engine->AddPolledService(mp.get());
    mp->AddListener(&events);
    mp->SetAutomaticallySyncScene(true);
    engine->LoadSceneNow("RelayTestLobby");
  }
  ~Device() {
    engine->RemovePolledService(mp.get());
    mp.reset();
  }
  // The events heard so far without the room lists, which come whenever the lobby changes.
  Events Heard() const {
    Events out;
    for (const auto& e : events.events) {
      if (e.rfind("rooms", 0) != 0) out.push_back(e);
    }
    return out;
  }
  bool HeardLast(const std::string& prefix) const {
    auto heard = Heard();
    return !heard.empty() && heard.back().rfind(prefix, 0) == 0;
  }
  MultiplayerProbe* ProbeOf(ViewKey key) const {
    NetworkView* view = mp->FindView(key);
    return view ? view->gameObject().GetComponent<MultiplayerProbe>() : nullptr;
  }
  MultiplayerProbe* Clock() const {
    GameObject* clock = engine->Find("clock");
    return clock ? clock->GetComponent<MultiplayerProbe>() : nullptr;
  }

  // Members are destroyed in reverse order, so settings and device come first: the engine holds
  // pointers to them and has to be gone before they are.
  MemorySettings settings;
  LocalDevice device;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<EnetMultiplayerService> mp;
  MultiplayerRecorder events;
};

// Runs frames of every device, in real time, until `done` or `limit`.
bool PumpUntil(std::initializer_list<Device*> devices, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 10s) {
  auto last = Clock::now();
  const auto deadline = last + limit;
  while (Clock::now() < deadline) {
    // Gives the relay process real time to answer. The step passed to the engines below is the
    // time measured, so their clocks keep pace with the wall-clock timeouts.
    std::this_thread::sleep_for(2ms);
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A device missing from the list gets no frame, so its engine does not poll its client and it
    // hears nothing meanwhile. The condition is asked after the frames, so at least one round
    // normally runs even if it already holds.
    for (Device* d : devices) d->engine->Frame(dt);
    if (done()) return true;
  }
  return false;
}

// Connected and in the lobby.
void EnterLobby(std::initializer_list<Device*> devices) {
  // Connect and JoinLobby only report that the request was taken; the outcome comes in later
  // frames, hence a wait after each. A failed ASSERT here leaves this helper, not the test that
  // called it.
  for (Device* d : devices) ASSERT_TRUE(d->mp->Connect());
  ASSERT_TRUE(PumpUntil(devices, [&] {
    return std::all_of(devices.begin(), devices.end(), [](Device* d) { return d->mp->IsConnected(); });
  }));
  for (Device* d : devices) ASSERT_TRUE(d->mp->JoinLobby());
  ASSERT_TRUE(PumpUntil(devices, [&] {
    return std::all_of(devices.begin(), devices.end(), [](Device* d) { return d->mp->InLobby(); });
  }));
}

// The id the relay gave the object this device created.
ViewKey KeyOf(GameObject* object) { return {false, object->GetComponent<NetworkView>()->ViewId()}; }
// The same for an object that may have gone: none then.
std::optional<ViewKey> KeyOf(const Ref<GameObject>& object) {
  if (!object) return std::nullopt;
  return KeyOf(object.get());
}

TEST(EnetMultiplayerService, PlaysARoomThroughTheRelay) {
  auto relay = StartRelay();
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address), c(address);
  a.mp->SetNickName("Aki");
  b.mp->SetNickName("Ben");
  c.mp->SetNickName("Cai");
  EnterLobby({&a, &b, &c});

  ASSERT_TRUE(a.mp->CreateRoom(std::optional<std::string>("duel"), RoomOptions{3, true, true}));
  // b must have heard of the room in the lobby, as one player of three, before it joins by name. c
  // gets no frames until its own late join.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return a.mp->InRoom() && std::any_of(b.events.events.begin(), b.events.events.end(),
                                         [](const std::string& e) { return e.find("duel:1/3") != std::string::npos; });
  }));
  ASSERT_TRUE(b.mp->JoinRoom("duel"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom() && a.HeardLast("entered"); }));
  // The creator hears both created and joined, while one who merely joins hears joined alone.
  EXPECT_EQ(a.Heard(), (Events{"connected", "lobby", "created", "joined", "entered 2:Ben"}));
  EXPECT_EQ(b.Heard(), (Events{"connected", "lobby", "joined"}));
  EXPECT_TRUE(a.mp->IsMasterClient());
  EXPECT_FALSE(b.mp->IsMasterClient());
  // Actor numbers follow the order of joining, so the creator is 1 and Ben is 2.
  EXPECT_EQ(b.mp->PlayerList(), (std::vector<Player>{{1, "Aki", false}, {2, "Ben", false}}));

  b.mp->SetNickName("Benji");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.HeardLast("nick"); }));
  EXPECT_EQ(a.Heard().back(), "nick 2:Benji");

  // The master's scene, its objects and streams; then player two's object and stream.
  a.mp->LoadLevel("RelayTestArena");
  // Only a asks for the level; b follows because each Device switches on scene syncing.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.engine->CurrentSceneName() == "RelayTestArena" && a.Clock(); }));
  GameObject* fighter = a.mp->Instantiate("fighter", {100, 200, 0}, 0, 0);
  ASSERT_NE(fighter, nullptr);
  // Instantiate returns the local object at once, but its id stays 0 until the relay has given
  // one. Until then there is no key by which b could find its copy.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return KeyOf(fighter).id != 0 && b.ProbeOf(KeyOf(fighter)); }));
  auto* owned = fighter->GetComponent<MultiplayerProbe>();
  // Ten changes about 20 ms apart. The condition never holds, so PumpUntil returns false and the
  // || true lets the assertion pass: this just lets time go by while values are streamed.
  for (int i = 0; i < 10; ++i) {
    owned->value = static_cast<float>(i);
    ASSERT_TRUE(PumpUntil(
                    {&a, &b}, [] { return false; }, 20ms) ||
                true);
  }
  // These are the final values. The wait below asks for them and not for the steps in between.
  owned->flag = true;
  owned->count = 7;
  owned->value = 42.5f;
  a.Clock()->count = 5;
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    auto* copy = b.ProbeOf(KeyOf(fighter));
    return copy && copy->flag && copy->count == 7 && copy->value == 42.5f && b.Clock()->count == 5;
  }));
  EXPECT_EQ(b.mp->FindView(KeyOf(fighter))->gameObject().localPosition, (Vec3{100, 200, 0}));
  // The other direction: b is not the master, yet it creates an object and its values reach a.
  GameObject* relayObject = b.mp->Instantiate("fighter", {}, 0, 0);
  relayObject->GetComponent<MultiplayerProbe>()->count = 11;
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    auto* copy = KeyOf(relayObject).id ? a.ProbeOf(KeyOf(relayObject)) : nullptr;
    return copy && copy->count == 11;
  }));

  // A late joiner gets the scene, the objects and their last streams.
  ASSERT_TRUE(c.mp->JoinRoom("duel"));
  // No value is changed after c joins, so c has to be given the current state and cannot have
  // picked it up from a later change.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] {
    auto* f = c.ProbeOf(KeyOf(fighter));
    auto* r = c.ProbeOf(KeyOf(relayObject));
    return c.engine->CurrentSceneName() == "RelayTestArena" && f && f->value == 42.5f && r && r->count == 11 &&
           c.Clock() && c.Clock()->count == 5;
  }));

  // The master leaves for good: its objects go with it and the next player becomes master.
  const ViewKey fighterKey = KeyOf(fighter);
  // The key was read beforehand, because fighter may not outlast the leave; the pointer is not
  // used from here on.
  ASSERT_TRUE(a.mp->LeaveRoom(false));
  ASSERT_TRUE(PumpUntil({&a, &b, &c},
                        [&] {
                          return !a.mp->InRoom() && b.mp->IsMasterClient() && !b.mp->FindView(fighterKey) &&
                                 !c.mp->FindView(fighterKey) && c.HeardLast("master");
                        }))
      << testing::PrintToString(b.Heard()) << testing::PrintToString(c.Heard());
  EXPECT_EQ(a.Heard().back(), "left");
  EXPECT_TRUE(a.mp->InLobby());
  Events heard = b.Heard();
  // b has heard at least connected, lobby and joined, so stepping back two is valid. One departure
  // gives two events, first who went and then who is master now.
  Events tail(heard.end() - 2, heard.end());
  EXPECT_EQ(tail, (Events{"gone 1:Aki", "master 2:Benji"}));
  EXPECT_TRUE(c.mp->FindView(KeyOf(relayObject))) << "the objects of those who stay, stay";
}

TEST(EnetMultiplayerService, TheLobbyHearsTheWholeRoomListOnEveryChange) {
  // With a time to live of 0 a room vanishes as soon as it is empty, so a's leaving below shows up
  // as a removal.
  auto relay = StartRelay({"--empty-room-ttl-ms", "0"});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address), c(address);
  EnterLobby({&a, &b, &c});
  // Walks the raw events backwards to the newest room list b heard, as Heard() filters those out.
  // The result is empty if there was none.
  auto lastList = [&] {
    auto it = std::find_if(b.events.events.rbegin(), b.events.events.rend(),
                           [](const std::string& e) { return e.rfind("rooms", 0) == 0; });
    return it == b.events.events.rend() ? std::string() : *it;
  };
  ASSERT_TRUE(a.mp->CreateRoom(std::optional<std::string>("one"), RoomOptions{2, true, true}));
  // An entry reads name:players/places, so one:1/2 is the room one with a single player and space
  // for two.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return lastList() == "rooms one:1/2"; })) << lastList();
  // The relay sends the new room alone; the game hears both.
  ASSERT_TRUE(c.mp->CreateRoom(std::optional<std::string>("two"), RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return lastList() == "rooms one:1/2,two:1/2"; })) << lastList();
  // A room that goes is heard once more, marked, after those that stay.
  ASSERT_TRUE(a.mp->LeaveRoom(false));
  // The player count shown for the vanished room is left open; the closing '-' is its mark. The
  // prefix is tested first, so back() is not called on an empty string.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] {
    std::string list = lastList();
    return list.rfind("rooms two:1/2,one:", 0) == 0 && list.back() == '-';
  })) << lastList();
}

TEST(EnetMultiplayerService, EachRoomFailureArrivesWithItsCode) {
  auto relay = StartRelay();
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address);
  EnterLobby({&a, &b});
  // Space for one player, so a alone fills the room. That sets up three of the cases below: the
  // name is taken, joining finds it full, and a random join has no other room to match.
  ASSERT_TRUE(a.mp->CreateRoom(std::optional<std::string>("solo"), RoomOptions{1, true, true}));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.mp->InRoom(); }));

  const std::pair<std::function<bool()>, std::string> cases[] = {
      {[&] { return b.mp->CreateRoom(std::optional<std::string>("solo"), {}); }, "create failed NameTaken"},
      {[&] { return b.mp->JoinRoom("nosuch"); }, "join failed NotFound"},
      {[&] { return b.mp->JoinRoom("solo"); }, "join failed Full"},
      {[&] { return b.mp->JoinRandomRoom(); }, "random failed NoMatch"},
      {[&] { return b.mp->CreateRoom(std::optional<std::string>("bad\nname"), {}); }, "create failed Invalid"},
  };
  // A request returns true even when it is bound to fail, since the refusal arrives later as an
  // event. The five expected texts differ, so the event of an earlier case cannot end the wait for
  // this one.
  for (const auto& [request, expected] : cases) {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(request());
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.HeardLast(expected); }));
    // A refusal leaves the player in the lobby, which is also what the next case starts from.
    EXPECT_TRUE(b.mp->InLobby());
  }
}

// Random joins carry the device's rating: a far one waits in the joining
// state while a near one gets the room, then fails with nothing left; a
// device that never set one is matched as unrated.
TEST(EnetMultiplayerService, RandomJoinsGoByTheRatingTheGameSets) {
  auto relay = StartRelay();
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device master(address), far(address), near(address), unrated(address);
  EnterLobby({&master, &far, &near, &unrated});
  master.mp->SetMatchRating(1900);
  ASSERT_TRUE(master.mp->JoinRandomOrCreateRoom(JoinOrCreateOptions{0, std::nullopt, RoomOptions{2, true, true}}));
  ASSERT_TRUE(PumpUntil({&master}, [&] { return master.mp->InRoom(); }));

  far.mp->SetMatchRating(1500);
  ASSERT_TRUE(far.mp->JoinRandomRoom());
  EXPECT_FALSE(PumpUntil(
      {&master, &far}, [&] { return far.mp->InRoom(); }, 1000ms));
  EXPECT_EQ(far.mp->state(), RoomClient::State::kJoiningRoom);
  ASSERT_TRUE(unrated.mp->JoinRandomRoom());
  EXPECT_FALSE(PumpUntil(
      {&master, &unrated}, [&] { return unrated.mp->InRoom(); }, 500ms))
      << "1500 by default, 400 away";

  near.mp->SetMatchRating(1950);
  ASSERT_TRUE(near.mp->JoinRandomRoom());
  ASSERT_TRUE(PumpUntil(
      {&master, &near}, [&] { return near.mp->InRoom(); }, 2000ms));
  EXPECT_EQ(near.mp->CurrentRoom()->name, master.mp->CurrentRoom()->name);
  // The room is full: the waiting ones have nothing left to wait for.
  ASSERT_TRUE(
      PumpUntil({&master, &near, &far, &unrated},
                [&] { return far.HeardLast("random failed NoMatch") && unrated.HeardLast("random failed NoMatch"); }))
      << testing::PrintToString(far.Heard()) << testing::PrintToString(unrated.Heard());
  EXPECT_TRUE(far.mp->InLobby());
}

// A relay of the version before rated joins, as a quick match meets it: it
// welcomes, refuses a type it does not know as the relay of that version did
// (RequestRefused, malformed), seats an unrated random join in a room and
// lets it leave.
class OlderRelay {
 public:
  OlderRelay() {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    host_ = enet_host_create(&address, 4, net::kChannelCount, 0, 0);
  }
  ~OlderRelay() {
    if (host_) enet_host_destroy(host_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(host_->address.port); }
  // The types of the requests it was sent, in order.
  const std::vector<int>& seen() const { return seen_; }
  void Serve() {
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
      if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
      const std::vector<std::uint8_t> bytes(e.packet->data, e.packet->data + e.packet->dataLength);
      enet_packet_destroy(e.packet);
      if (bytes.size() < net::kHeaderBytes) continue;
      seen_.push_back(bytes[1]);
      const auto type = static_cast<net::MessageType>(bytes[1]);
      if (type == net::MessageType::kJoinRandomRated || type == net::MessageType::kJoinRandomOrCreateRated) {
        Reply(e.peer, net::RequestRefused{bytes[1], net::ResultCode::kMalformed, "unknown message type"});
      } else if (type == net::MessageType::kHello) {
        Reply(e.peer, net::Welcome{"", 200, 30000, 10000});
      } else if (type == net::MessageType::kJoinLobby) {
        Reply(e.peer, net::JoinedLobby{});
        Reply(e.peer, net::RoomList{net::kListReset, {}});
      } else if (type == net::MessageType::kJoinRandom || type == net::MessageType::kJoinRandomOrCreate) {
        net::JoinedRoom joined;
        joined.room = "old-" + std::to_string(seen_.size());
        joined.maxPlayers = 2;
        joined.localActor = joined.masterActor = 1;
        joined.players = {{1, 0, ""}};
        Reply(e.peer, joined);
      } else if (type == net::MessageType::kLeaveRoom) {
        Reply(e.peer, net::LeftRoom{});
      }
    }
  }

 private:
  void Reply(ENetPeer* peer, const net::Message& message) {
    const auto bytes = net::Encode(message);
    enet_peer_send(peer, net::kReliableChannel,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  ENetHost* host_ = nullptr;
  std::vector<int> seen_;
};

TEST(EnetMultiplayerService, ARelayOfBeforeRatedJoinsGetsTheUnratedJoinInstead) {
  OlderRelay relay;
  Device d(relay.address());
  d.mp->SetMatchRating(1700);
  ASSERT_TRUE(d.mp->Connect());
  ASSERT_TRUE(PumpUntil({&d}, [&] {
    relay.Serve();
    return d.mp->IsConnected();
  }));
  ASSERT_TRUE(d.mp->JoinLobby());
  ASSERT_TRUE(PumpUntil({&d}, [&] {
    relay.Serve();
    return d.mp->InLobby();
  }));
  const std::vector<std::function<bool()>> joins = {
      [&] { return d.mp->JoinRandomRoom(); },
      [&] { return d.mp->JoinRandomOrCreateRoom(JoinOrCreateOptions{}); },
  };
  for (const auto& join : joins) {
    ASSERT_TRUE(join());
    ASSERT_TRUE(PumpUntil({&d}, [&] {
      relay.Serve();
      return d.mp->InRoom();
    })) << "the quick match never ended";
    ASSERT_TRUE(d.mp->LeaveRoom(false));
    ASSERT_TRUE(PumpUntil({&d}, [&] {
      relay.Serve();
      return d.mp->InLobby();
    }));
  }
  std::vector<int> joinTypes;
  for (int type : relay.seen()) {
    if (type == 0x07 || type == 0x08 || type == 0x11 || type == 0x12) joinTypes.push_back(type);
  }
  EXPECT_EQ(joinTypes, (std::vector<int>{0x11, 0x07, 0x12, 0x08}));
}

// The room is closed and hidden, as a started match's is: nobody new gets
// in, its own player does.
TEST(EnetMultiplayerService, ARejoinWithinThePlayerTimeToLiveKeepsActorAndObjectsInAClosedRoom) {
  // Twenty seconds leave the slot waiting well past the steps that follow.
  auto relay = StartRelay({"--player-ttl-ms", "20000"});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address);
  b.mp->SetNickName("Ben");
  EnterLobby({&a, &b});
  a.mp->CreateRoom(std::optional<std::string>("duel"), RoomOptions{2, true, true});
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.mp->InRoom(); }));
  a.mp->LoadLevel("RelayTestArena");
  b.mp->JoinRoom("duel");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom() && b.engine->CurrentSceneName() == "RelayTestArena"; }));
  GameObject* mine = b.mp->Instantiate("fighter", {}, 0, 0);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return KeyOf(mine).id != 0 && a.mp->FindView(KeyOf(mine)); }));
  // Kept as a plain value, so that b's object can be looked up again after the leave whatever
  // becomes of the pointer.
  ViewKey key = KeyOf(mine);
  ASSERT_TRUE(a.mp->SetRoomFlags(false, false));

  // Passing true keeps the slot for a return, which a hears as inactive; false would give it up
  // for good.
  ASSERT_TRUE(b.mp->LeaveRoom(true));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.mp->InRoom() && a.HeardLast("gone"); }));
  EXPECT_EQ(a.Heard().back(), "gone 2:Ben inactive");
  EXPECT_TRUE(a.mp->FindView(key)) << "kept for the player's return";
  // A stranger tries first and is refused. So b's return below is owed to the slot it kept and not
  // to an open room.
  Device c(address);
  EnterLobby({&c});
  ASSERT_TRUE(c.mp->JoinRoom("duel"));
  ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return c.HeardLast("join failed Closed"); }));
  ASSERT_TRUE(b.mp->RejoinRoom("duel"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom() && b.mp->FindView(key) && a.HeardLast("entered"); }));
  // Still 2 and not a new number, and the object it made before leaving is its own again.
  EXPECT_EQ(b.mp->LocalPlayer()->actorNumber, 2);
  EXPECT_TRUE(b.mp->FindView(key)->IsMine());
  EXPECT_EQ(a.Heard().back(), "entered 2:Ben");
}

TEST(EnetMultiplayerService, ADisconnectOnPurposeIsALeaveForGoodEvenWhenSlotsWait) {
  // A device that ends its match says it leaves: the opponent hears it gone
  // at once, and its slot (and the master role) does not wait out the
  // time-to-live as a lost connection's would.
  auto relay = StartRelay({"--player-ttl-ms", "20000"});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address);
  b.mp->SetNickName("Ben");
  EnterLobby({&a, &b});
  a.mp->CreateRoom(std::optional<std::string>("duel"), RoomOptions{2, true, true});
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.mp->InRoom(); }));
  b.mp->JoinRoom("duel");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom() && a.HeardLast("entered"); }));
  // There is no LeaveRoom first: Disconnect by itself has to end the membership.
  b.mp->Disconnect();
  // The limit of 5 s lies far below the 20 s that a waiting slot would last.
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return a.HeardLast("gone"); }, 5s));
  // The text lacks the "inactive" that a leave with a kept slot has, and the room now counts a as
  // its one player.
  EXPECT_EQ(a.Heard().back(), "gone 2:Ben");
  EXPECT_EQ(a.mp->CurrentRoom()->players.size(), 1u);
}

TEST(EnetMultiplayerService, ARoomOnAnotherHostOfTheNodeIsReachedThroughItsRedirect) {
  // Two hosts: the rooms go to the emptier one, so players of the first are sent over.
  auto relay = StartRelay({"--threads", "2", "--max-players", "8"});
  ASSERT_EQ(relay->ports().size(), 2u);
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address);
  EnterLobby({&a, &b});
  ASSERT_TRUE(a.mp->CreateRoom(std::optional<std::string>("far"), RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.mp->InRoom(); }));
  ASSERT_TRUE(b.mp->JoinRoom("far"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom() && a.HeardLast("entered"); }));
  EXPECT_EQ(a.Heard(), (Events{"connected", "lobby", "created", "joined", "entered 2:"})) << "the move is not an event";
  a.mp->LoadLevel("RelayTestArena");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Clock() && a.Clock(); }));
  a.Clock()->count = 9;
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Clock()->count == 9; }));
  // Left, the player is in the lobby of the host it moved to.
  ASSERT_TRUE(b.mp->LeaveRoom(false));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InLobby() && b.HeardLast("left"); }));
  ASSERT_TRUE(b.mp->JoinRoom("far"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom(); }));
}

TEST(EnetMultiplayerService, UnderLossDelayAndJitterEveryEventArrivesOnceInOrderAndStreamsConverge) {
  // The relay must not give up on peers whose packets it loses a quarter of.
  auto relay = StartRelay({"--peer-timeout-ms", "30000"});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  // The fixed seeds make the simulated losses repeatable for a given run of packets. b gets
  // another seed below, so the two clients do not lose packets in step.
  NetSimSettings bad = *ParseNetSim("latency=250,jitter=50,loss=0.25,seed=11", nullptr);
  // The clients are as patient as the relay, 30 s, so a run of lost packets is not taken for a
  // dead connection.
  Device a(address, bad, 30s);
  bad.seed = 12;
  Device b(address, bad, 30s);
  EnterLobby({&a, &b});
  a.mp->CreateRoom(std::optional<std::string>("duel"), RoomOptions{2, true, true});
  ASSERT_TRUE(PumpUntil(
      {&a}, [&] { return a.mp->InRoom(); }, 30s));
  a.mp->LoadLevel("RelayTestArena");
  b.mp->JoinRoom("duel");
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return b.mp->InRoom() && b.engine->CurrentSceneName() == "RelayTestArena"; }, 30s));

  const int kNames = 6;
  // The names are sent back to back with no frame in between, so an event that is lost, doubled or
  // overtaken shows in the list compared at the end.
  for (int i = 1; i <= kNames; ++i) b.mp->SetNickName("n" + std::to_string(i));
  // Held by checked references: what the network takes away reads as gone, and the test says so.
  std::vector<Ref<GameObject>> created;
  // The x position equals the index, which tells the objects apart on the other device: created[2]
  // must turn up at x = 2.
  for (int i = 0; i < 4; ++i) created.emplace_back(a.mp->Instantiate("fighter", {float(i), 0, 0}, 0, 0));
  // Asked before any of the objects is used, so one that was taken away gives a clear failure and
  // not an access through a dead pointer.
  auto aliveHere = [&] {
    return a.Clock() && std::all_of(created.begin(), created.end(), [](const auto& o) { return bool(o); });
  };
  // The owner's values change for a while, then stay.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(aliveHere()) << "the master's objects went: " << testing::PrintToString(a.Heard());
    // The last round has i = 29, so a count of 29 and a value of 29.0 are the final state awaited
    // below.
    a.Clock()->count = i;
    created.back()->GetComponent<MultiplayerProbe>()->value = float(i);
    PumpUntil(
        {&a, &b}, [] { return false; }, 30ms);
  }
  ASSERT_TRUE(PumpUntil(
      {&a, &b},
      [&] {
        auto key = KeyOf(created.back());
        // The key is empty if the object is gone and its id is 0 until the relay has answered, so
        // both are checked before b is searched.
        auto* last = key && key->id ? b.ProbeOf(*key) : nullptr;
        // Losing an object also ends the wait, so the assertion after it reports that loss at once
        // instead of running out the 40 s. Otherwise the last nickname and both final values must
        // have arrived.
        return !aliveHere() || (a.HeardLast("nick 2:n" + std::to_string(kNames)) && last && last->value == 29.0f &&
                                b.Clock() && b.Clock()->count == 29);
      },
      40s));
  ASSERT_TRUE(aliveHere()) << "the master's objects went: " << testing::PrintToString(a.Heard());

  // The whole run of names is compared, not just the last: n1 to n6, each once and in the order
  // sent.
  Events names;
  for (const auto& e : a.Heard()) {
    if (e.rfind("nick", 0) == 0) names.push_back(e);
  }
  Events expected;
  for (int i = 1; i <= kNames; ++i) expected.push_back("nick 2:n" + std::to_string(i));
  EXPECT_EQ(names, expected);
  // Every object once, in the order made.
  int copies = 0;
  b.engine->ForEachObject([&](GameObject& o) { copies += o.name() == "fighter" ? 1 : 0; });
  // Four copies come from a's calls; the other fighter is there without any Instantiate in this
  // test. A creation delivered twice would raise the count.
  EXPECT_EQ(copies, 1 + 4);
  // The ids rise in the order of the Instantiate calls, despite loss and jitter on the way.
  for (std::size_t i = 1; i < created.size(); ++i) EXPECT_LT(KeyOf(created[i - 1])->id, KeyOf(created[i])->id);
  NetworkView* third = b.mp->FindView(*KeyOf(created[2]));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->gameObject().localPosition, (Vec3{2, 0, 0}));
}

TEST(EnetMultiplayerService, ARelayThatGoesIsADisconnectAndANewOneCanBeReached) {
  const std::pair<int, const char*> cases[] = {{SIGTERM, "disconnected ServerClosed"},
                                               {SIGKILL, "disconnected Timeout"}};
  for (auto [signal, expected] : cases) {
    SCOPED_TRACE(expected);
    auto relay = StartRelay();
    int port = relay->port();
    std::string address = "127.0.0.1:" + std::to_string(port);
    Device a(address, std::nullopt, 1500ms);
    EnterLobby({&a});
    a.mp->CreateRoom(std::nullopt, RoomOptions{2, true, true});
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.mp->InRoom(); }));
    relay->Stop(signal);
    auto stopped = Clock::now();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return !a.mp->IsConnected() && a.HeardLast("disconnected"); }));
    EXPECT_EQ(a.Heard().back(), expected);
    EXPECT_LT(Clock::now() - stopped, 5s);
    EXPECT_FALSE(a.mp->InRoom());

    // One host: of the ports after the first, none is known to be free.
    relay = StartRelay({"--max-players", "100"}, port);
    ASSERT_TRUE(a.mp->Connect());
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.mp->IsConnected(); }));
  }
}

// A host that holds all the players it takes turns the next away in words
// the lobby can put to a player, not as a lost connection.
TEST(EnetMultiplayerService, AFullRelayIsSaidToBeFull) {
  // One host of at most two players (its share of one, and an eighth more).
  auto relay = StartRelay({"--threads", "1", "--max-players", "1"});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  Device a(address), b(address), late(address);
  EnterLobby({&a, &b});
  ASSERT_TRUE(late.mp->Connect());
  ASSERT_TRUE(PumpUntil({&a, &b, &late}, [&] { return late.HeardLast("disconnected"); })) << relay->Log();
  EXPECT_EQ(late.Heard(), (Events{"disconnected ServerFull"}));
  EXPECT_TRUE(a.mp->InLobby() && b.mp->InLobby());
}

// Against a relay that checks logins: a device connects while its login is
// still on its way, and the relay welcomes it under its display name, also on
// the host a redirect leads to (the same ticket again); a device that never
// logged in is refused, and one that gives up before its ticket came never
// reaches the relay.
TEST(EnetMultiplayerService, TheConnectionShowsTheRelayATicketOfTheLoginInFlight) {
  testing_support::TempDir folder;
  server_test::BackendProcess backend({"--database", (folder.path() / "db.sqlite3").string()});
  const std::string url = "http://127.0.0.1:" + std::to_string(backend.port());
  auto relay = StartRelay({"--threads", "2", "--backend", url});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());

  HttpBackendService backendA(url), backendB(url), nobody(url);
  Device a(address, std::nullopt, 5000ms, &backendA), b(address, std::nullopt, 5000ms, &backendB);
  bool named = false;
  backendA.Login(
      {"device-a", true, std::nullopt},
      [&](const LoginResult&) {
        backendA.UpdateDisplayName(
            "Aki", [&](const UpdateDisplayNameResult&) { named = true; }, nullptr);
      },
      nullptr);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return named; }));
  backendA.Login({"device-a", true, std::nullopt}, nullptr, nullptr);
  ASSERT_TRUE(a.mp->Connect());  // the same frame as the login
  backendB.Login({"device-b", true, std::nullopt}, nullptr, nullptr);
  ASSERT_TRUE(b.mp->Connect());
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.mp->IsConnected() && b.mp->IsConnected(); })) << relay->Log();
  EXPECT_EQ(a.mp->NickName(), "Aki") << "the relay's name for the account";
  ASSERT_TRUE(a.mp->JoinLobby());
  ASSERT_TRUE(b.mp->JoinLobby());
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.mp->InLobby() && b.mp->InLobby(); }));
  ASSERT_TRUE(a.mp->CreateRoom(std::optional<std::string>("far"), RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.mp->InRoom(); }));
  ASSERT_TRUE(b.mp->JoinRoom("far"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.mp->InRoom() && a.HeardLast("entered"); })) << relay->Log();
  EXPECT_EQ(a.Heard().back(), "entered 2:");

  Device stranger(address, std::nullopt, 5000ms, &nobody);
  ASSERT_TRUE(stranger.mp->Connect());
  ASSERT_TRUE(PumpUntil({&stranger}, [&] { return stranger.HeardLast("disconnected"); }));
  EXPECT_EQ(stranger.Heard(), (Events{"disconnected NotAuthenticated"}));

  const double connections = relay->Metric("duel_relay_connections");
  nobody.Login({"device-late", true, std::nullopt}, nullptr, nullptr);
  ASSERT_TRUE(stranger.mp->Connect());
  stranger.mp->Disconnect();
  ASSERT_TRUE(PumpUntil({&stranger}, [&] { return stranger.Heard().size() == 2; }));
  EXPECT_EQ(stranger.Heard().back(), "disconnected ClientRequest");
  PumpUntil(
      {&stranger}, [] { return false; }, 500ms);
  EXPECT_EQ(relay->Metric("duel_relay_connections"), connections) << "a connection was opened after all";
  EXPECT_FALSE(stranger.mp->IsConnected());
}

// A room made long after the connection, on the node's other host: the
// Hello there shows a ticket renewed meanwhile, not the one the connection
// began with, which has expired.
TEST(EnetMultiplayerService, ARedirectLongAfterConnectingShowsARenewedTicket) {
  testing_support::TempDir folder;
  server_test::BackendProcess backend(
      {"--database", (folder.path() / "db.sqlite3").string(), "--relay-ticket-seconds", "3"});
  const std::string url = "http://127.0.0.1:" + std::to_string(backend.port());
  auto relay = StartRelay({"--threads", "2", "--backend", url});
  std::string address = "127.0.0.1:" + std::to_string(relay->port());
  HttpBackendService backendA(url), backendB(url);
  Device a(address, std::nullopt, 5000ms, &backendA, 300ms), b(address, std::nullopt, 5000ms, &backendB, 300ms);
  backendA.Login({"device-a", true, std::nullopt}, nullptr, nullptr);
  backendB.Login({"device-b", true, std::nullopt}, nullptr, nullptr);
  EnterLobby({&a, &b});
  // Past the first ticket's life; a renewed one has 2 s left at least (seconds round down).
  PumpUntil(
      {&a, &b}, [] { return false; }, 4500ms);
  ASSERT_TRUE(a.mp->CreateRoom(std::optional<std::string>("far"), RoomOptions{2, true, true}));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.mp->InRoom() || a.HeardLast("create failed"); })) << relay->Log();
  EXPECT_TRUE(a.mp->InRoom()) << a.Heard().back();
}

}  // namespace
