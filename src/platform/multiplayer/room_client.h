#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/multiplayer/multiplayer_messages.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace platform {

class Engine;

// The game's half of the multiplayer service, shared by the real client and
// the fake: the client's state, the room as this device knows it, the
// listeners, the networked objects on this engine and their streams. A
// subclass carries the requests to the service and brings its events back.
//
// Poll() first applies the events that arrived, in order; after one that
// loads a scene it stops, and the rest wait until the scene is in place, so
// that objects created for the new scene are not swept away with the old.
// Then, at the send rate, it writes the stream of every object this device
// owns and sends those that changed, again on the next few ticks so that
// one lost datagram does not hold a change back, and every stream at least
// once a second so that a lost update heals.
class RoomClient : public MultiplayerService {
 public:
  struct Options {
    int sendRate = 20;  // stream sends per second
    double refreshSeconds = 1.0;
    int changeRepeats = 3;  // further ticks that carry a changed stream again
  };
  enum class State {
    kDisconnected,
    kConnecting,
    kConnected,  // to the master, outside the lobby and any room
    kJoiningLobby,
    kInLobby,
    kJoiningRoom,
    kInRoom,
    kLeavingRoom,
    kDisconnecting,
  };
  static const char* StateName(State state);

  RoomClient(Engine& engine, Options options);
  ~RoomClient() override;
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  void AddListener(MultiplayerListener* listener) override;
  void RemoveListener(MultiplayerListener* listener) override;
  bool Connect() override;
  void Disconnect() override;
  bool IsConnected() const override;
  bool JoinLobby() override;
  bool InLobby() const override { return state_ == State::kInLobby; }
  void SetAutomaticallySyncScene(bool on) override { syncScene_ = on; }
  bool AutomaticallySyncScene() const override { return syncScene_; }
  void SetNickName(const std::string& nickName) override;
  const std::string& NickName() const override { return nickName_; }
  void SetMatchRating(int rating) override { matchRating_ = rating; }
  bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) override;
  bool JoinRoom(const std::string& name) override;
  bool JoinRandomRoom() override;
  bool JoinRandomOrCreateRoom(const JoinOrCreateOptions& options) override;
  bool LeaveRoom(bool becomeInactive) override;
  bool RejoinRoom(const std::string& name) override;
  bool SetRoomFlags(bool isOpen, bool isVisible) override;
  bool ReportMatchResult(bool won) override;
  const Room* CurrentRoom() const override { return room_ ? &*room_ : nullptr; }
  const Player* LocalPlayer() const override;
  bool IsMasterClient() const override;
  std::vector<Player> PlayerList() const override;
  void LoadLevel(const std::string& scene) override;
  void RegisterTemplate(GameObject& templateObject) override;
  GameObject* Instantiate(const std::string& templateName, Vec3 position, float rotationZ, std::uint8_t group) override;
  bool Destroy(GameObject& networked) override;
  bool DestroyAll() override;
  void AttachSceneView(NetworkView& view) override;
  void RefreshStreams() override { sent_.clear(); }
  void Poll() override;

  State state() const { return state_; }
  const Options& options() const { return options_; }
  // Grows with every request sent and every poll that applied an event or ran
  // a tick of the streams: a frame in which it stays put met no network.
  std::uint64_t NetworkActivity() const { return networkActivity_; }
  // The view of a networked object on this engine, if it is still there.
  NetworkView* FindView(ViewKey key) const;

 protected:
  Engine& engine() const { return engine_; }
  // Carries one request to the service.
  virtual void Send(MultiplayerRequest request) = 0;
  // The events that arrived since the last call, oldest first.
  virtual std::vector<MultiplayerEvent> TakeEvents() = 0;

 private:
  struct Listener {
    MultiplayerListener* listener;
    std::weak_ptr<char> alive;
  };
  struct Sent {
    std::vector<StateItem> items;
    double at = 0;
    int repeats = 0;  // ticks left that send it again unchanged
  };

  bool Refuse(const char* request) const;
  bool BeginRoomRequest(const char* request);
  template <class F>
  void Notify(F&& f);
  void Apply(const MultiplayerEvent& event);
  void Apply(const event::ConnectedToMaster& e);
  void Apply(const event::Disconnected& e);
  void Apply(const event::JoinedLobby& e);
  void Apply(const event::RoomList& e);
  void Apply(const event::JoinedRoom& e);
  void Apply(const event::RoomRequestFailed& e);
  void Apply(const event::LeftRoom& e);
  void Apply(const event::PlayerEntered& e);
  void Apply(const event::PlayerLeft& e);
  void Apply(const event::MasterSwitched& e);
  void Apply(const event::NickNameChanged& e);
  void Apply(const event::SceneLoaded& e);
  void Apply(const event::ObjectCreated& e);
  void Apply(const event::ObjectDestroyed& e);
  void Apply(const event::AllDestroyed& e);
  void Apply(const event::RequestRefused& e);
  void Apply(const event::StreamReceived& e);

  GameObject* Create(const NetworkedObjectInfo& info);
  // Local copies of created objects: all of them, or one owner's.
  void DestroyCreated(std::optional<int> ownerActor);
  // Objects created here and not numbered yet; the service destroys them itself.
  void DestroyUnnumbered();
  void LeaveRoomLocally();
  void RefreshOwnership();
  // True when a tick of the streams ran (whether or not it sent anything).
  bool SendStreams();
  // Every request goes out through here, counted as network activity.
  void Post(MultiplayerRequest request);
  void Warn(ViewKey key, const std::string& what);

  Engine& engine_;
  Options options_;
  State state_ = State::kDisconnected;
  State beforeRoomRequest_ = State::kConnected;
  bool syncScene_ = false;
  std::string nickName_;
  std::optional<int> matchRating_;
  std::optional<Room> room_;
  int localActor_ = 0;
  // The nickname the connection request carried.
  std::string connectNickName_;
  // Joined the lobby: a room left leads back there.
  bool lobbyMember_ = false;
  // Scene loads this device asked for whose answer has not come: the room's
  // SceneLoaded for them is this device's own load coming back.
  int ownLoadsWaiting_ = 0;
  // Objects created here that wait for the service's number, oldest first,
  // and those destroyed before it came (true: the service must be told).
  std::uint32_t nextTag_ = 0;
  std::deque<std::pair<std::uint32_t, Ref<NetworkView>>> numbering_;
  std::map<std::uint32_t, bool> destroyedUnnumbered_;

  std::vector<Listener> listeners_;
  // The lobby's rooms as the service listed them, in the order they came.
  std::vector<RoomInfo> listedRooms_;
  std::deque<MultiplayerEvent> pending_;
  std::map<std::string, Ref<GameObject>, std::less<>> templates_;
  std::map<ViewKey, Ref<NetworkView>> views_;
  std::map<ViewKey, Sent> sent_;
  std::set<ViewKey> warned_;
  double nextSend_ = 0;
  std::uint64_t networkActivity_ = 0;
};

}  // namespace platform
