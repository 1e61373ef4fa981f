/*
 * Keeps this device's picture of the connection, the room and its networked objects, and guards it
 * with a state machine. A request checks the state and posts a message; what comes of it returns
 * as events, which Poll applies in order, updating the state and telling the listeners. Numbered
 * objects and scene objects share one map of views, while objects created here wait in a separate
 * queue until the service sends their id. After the events, Poll reads the views this device
 * writes into streams and sends them in one batch at the send rate.
 */
#include "platform/multiplayer/room_client.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/network_view.h"

namespace platform {

const char* RoomClient::StateName(State state) {
  switch (state) {
    case State::kDisconnected:
      return "Disconnected";
    case State::kConnecting:
      return "Connecting";
    case State::kConnected:
      return "Connected";
    case State::kJoiningLobby:
      return "JoiningLobby";
    case State::kInLobby:
      return "InLobby";
    case State::kJoiningRoom:
      return "JoiningRoom";
    case State::kInRoom:
      return "InRoom";
    case State::kLeavingRoom:
      return "LeavingRoom";
    case State::kDisconnecting:
      return "Disconnecting";
  }
  return "?";
}

RoomClient::RoomClient(Engine& engine, Options options) : engine_(engine), options_(options) {
  // SendStreams divides 1.0 by this rate, so 0 must not get through; the floor is one tick a
  // second.
  if (options_.sendRate < 1) options_.sendRate = 1;
}

RoomClient::~RoomClient() = default;

void RoomClient::AddListener(MultiplayerListener* listener) {
  if (!listener) return;
  // Adding a listener a second time moves it to the end of the list instead of having it called
  // twice.
  RemoveListener(listener);
  listeners_.push_back({listener, listener->ListenerLifetime()});
}

void RoomClient::RemoveListener(MultiplayerListener* listener) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.listener == listener; });
}

template <class F>
void RoomClient::Notify(F&& f) {
  // A handler may add or remove listeners, or be destroyed by another.
  auto snapshot = listeners_;
  for (const auto& l : snapshot) {
    // Looked up in the live list each time, so a listener removed by an earlier handler in this
    // round is not called, and one added in this round waits for the next notification. The
    // expired check comes before the pointer is used.
    bool registered = std::any_of(listeners_.begin(), listeners_.end(),
                                  [&](const Listener& now) { return now.listener == l.listener; });
    if (registered && !l.alive.expired()) f(*l.listener);
  }
}

// Returns false so that a caller can log and refuse in one return statement.
bool RoomClient::Refuse(const char* request) const {
  engine_.Log(std::string("Multiplayer: ") + request + " refused while " + StateName(state_));
  return false;
}

bool RoomClient::Connect() {
  if (state_ != State::kDisconnected) return Refuse("Connect");
  state_ = State::kConnecting;
  // Remembered so that the ConnectedToMaster handler can tell whether the game changed the name
  // while the connection was being made.
  connectNickName_ = nickName_;
  Post(request::Connect{nickName_});
  return true;
}

void RoomClient::Disconnect() {
  if (state_ == State::kDisconnected || state_ == State::kDisconnecting) return;
  // The room and its objects stay until the Disconnected event arrives, but IsConnected is false
  // from here on.
  state_ = State::kDisconnecting;
  Post(request::Disconnect{});
}

bool RoomClient::IsConnected() const {
  return state_ != State::kDisconnected && state_ != State::kConnecting && state_ != State::kDisconnecting;
}

bool RoomClient::JoinLobby() {
  if (state_ != State::kConnected) return Refuse("JoinLobby");
  state_ = State::kJoiningLobby;
  Post(request::JoinLobby{});
  return true;
}

void RoomClient::SetNickName(const std::string& nickName) {
  if (nickName == nickName_) return;
  nickName_ = nickName;
  // Without a connection the name is only stored: Connect sends it, or the ConnectedToMaster
  // handler does if it changed in between.
  if (IsConnected()) Post(request::SetNickName{nickName_});
}

// The common gate of the create and join requests. They start only from kConnected or kInLobby, so
// a second one is refused while the first is under way. The earlier state is kept because a failed
// request returns to it: kInLobby, kJoiningRoom, then kInLobby again.
bool RoomClient::BeginRoomRequest(const char* request) {
  if (state_ != State::kConnected && state_ != State::kInLobby) return Refuse(request);
  beforeRoomRequest_ = state_;
  state_ = State::kJoiningRoom;
  return true;
}

bool RoomClient::CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) {
  if (!BeginRoomRequest("CreateRoom")) return false;
  Post(request::CreateRoom{name, options});
  return true;
}

bool RoomClient::JoinRoom(const std::string& name) {
  if (!BeginRoomRequest("JoinRoom")) return false;
  // The flag tells a first join (false) from a rejoin (true), which RejoinRoom sends with the same
  // request.
  Post(request::JoinRoom{name, false});
  return true;
}

bool RoomClient::RejoinRoom(const std::string& name) {
  if (!BeginRoomRequest("RejoinRoom")) return false;
  Post(request::JoinRoom{name, true});
  return true;
}

bool RoomClient::JoinRandomRoom() {
  if (!BeginRoomRequest("JoinRandomRoom")) return false;
  Post(request::JoinRandomRoom{0, matchRating_});
  return true;
}

bool RoomClient::JoinRandomOrCreateRoom(const JoinOrCreateOptions& options) {
  if (!BeginRoomRequest("JoinRandomOrCreateRoom")) return false;
  Post(request::JoinRandomOrCreate{options, matchRating_});
  return true;
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
  if (state_ != State::kInRoom) return Refuse("LeaveRoom");
  // room_ stays set until the LeftRoom event, so player events that come in between still find it.
  state_ = State::kLeavingRoom;
  Post(request::LeaveRoom{becomeInactive});
  return true;
}

bool RoomClient::SetRoomFlags(bool isOpen, bool isVisible) {
  // IsMasterClient is false without a room, so room_ can be used below this check.
  if (state_ != State::kInRoom || !IsMasterClient()) return Refuse("SetRoomFlags");
  // The service does not answer a change it makes: the room as this device
  // knows it changes now.
  room_->isOpen = isOpen;
  room_->isVisible = isVisible;
  Post(request::SetRoomFlags{isOpen, isVisible});
  return true;
}

bool RoomClient::ReportMatchResult(bool won) {
  if (state_ != State::kInRoom) return Refuse("ReportMatchResult");
  Post(request::ReportMatchResult{won});
  return true;
}

const Player* RoomClient::LocalPlayer() const { return room_ ? room_->Find(localActor_) : nullptr; }

// Actor number 0 stands for nobody. Without the test for 0, a device with no number yet would
// count as master of a room that has no master.
bool RoomClient::IsMasterClient() const { return room_ && localActor_ != 0 && room_->masterActor == localActor_; }

std::vector<Player> RoomClient::PlayerList() const { return room_ ? room_->players : std::vector<Player>{}; }

void RoomClient::LoadLevel(const std::string& scene) {
  // Mid-way into or out of a room the load would be this device's alone: a
  // match scene with nobody in it (a player left the waiting room just as the
  // opponent came in).
  if (state_ == State::kJoiningRoom || state_ == State::kLeavingRoom) {
    Refuse("LoadLevel");
    return;
  }
  // Both tests are needed: room_ is still set while the client is disconnecting, and a load made
  // then is for this device alone.
  if (room_ && state_ == State::kInRoom) {
    if (!IsMasterClient()) {
      Refuse("LoadLevel (not the master client)");
      return;
    }
    // Set here because the SceneLoaded handler skips the answer to an own load before it would
    // store the scene.
    room_->scene = scene;
    // Counts the answers still to come for this device's own loads. Two loads in a row make it 2,
    // and each answer or refusal takes one off.
    ++ownLoadsWaiting_;
    Post(request::LoadScene{scene});
  }
  engine_.LoadScene(scene);
}

// Keyed by object name, so a later template of the same name replaces the earlier one. Create
// checks the stored reference for null, since the template object may be gone by then.
void RoomClient::RegisterTemplate(GameObject& templateObject) { templates_[templateObject.name()] = templateObject; }

// Makes the local copy for both ways in: Instantiate passes id 0, as the service has not numbered
// the object yet, and the ObjectCreated handler passes the real id. Returns nullptr when the
// template is unknown or gone.
GameObject* RoomClient::Create(const NetworkedObjectInfo& info) {
  auto it = templates_.find(info.templateName);
  GameObject* original = it == templates_.end() ? nullptr : it->second.get();
  if (!original) {
    engine_.Log("Multiplayer: no template named \"" + info.templateName + "\" to create object " +
                std::to_string(info.id) + " from");
    return nullptr;
  }
  GameObject& copy = engine_.Instantiate(*original);
  copy.localPosition = info.position;
  copy.rotationZ = info.rotationZ;
  auto* view = copy.GetComponent<NetworkView>();
  if (!view) view = &copy.AddComponent<NetworkView>();
  // Copying a view also copies its scene view id. Left in place, it would make this copy count as
  // a scene object, which Destroy refuses.
  view->sceneViewId = 0;
  view->Identify(info.id, info.ownerActor, info.ownerActor == localActor_);
  view->CollectObserved();
  // Id 0 means no number yet. Several waiting copies would overwrite each other under that one
  // key, so they are kept in numbering_ instead.
  if (info.id != 0) views_[ViewKey{false, info.id}] = *view;
  // Templates wait hidden; the copies take part at once, identity known.
  copy.SetActive(true);
  return &copy;
}

GameObject* RoomClient::Instantiate(const std::string& templateName, Vec3 position, float rotationZ,
                                    std::uint8_t group) {
  if (state_ != State::kInRoom || localActor_ == 0) {
    Refuse("Instantiate");
    return nullptr;
  }
  NetworkedObjectInfo info;
  info.templateName = templateName;
  info.ownerActor = localActor_;
  info.position = position;
  info.rotationZ = rotationZ;
  info.group = group;
  GameObject* created = Create(info);
  if (!created) return nullptr;
  // Copied here at once; numbered (and streamed) once the service answers.
  std::uint32_t tag = ++nextTag_;
  // The tag lets the ObjectCreated handler find this copy again. The queue keeps the order of the
  // requests, which the RequestRefused handler relies on. The view can be dereferenced because
  // Create adds one where the template has none.
  numbering_.emplace_back(tag, *created->GetComponent<NetworkView>());
  Post(request::CreateObject{tag, info});
  return created;
}

bool RoomClient::Destroy(GameObject& networked) {
  auto* view = networked.GetComponent<NetworkView>();
  if (state_ != State::kInRoom || !view || view->IsSceneObject()) return Refuse("Destroy");
  if (view->OwnerActor() != localActor_ && !IsMasterClient()) return Refuse("Destroy (not the owner)");
  // An object without a number cannot be named to the service yet. Its tag is marked true instead,
  // and the ObjectCreated handler sends the request once the id is known.
  if (view->ViewId() == 0) {
    auto it = std::find_if(numbering_.begin(), numbering_.end(), [&](const auto& n) { return n.second.get() == view; });
    if (it == numbering_.end()) return Refuse("Destroy");
    // Its number is on the way: the object goes when it comes.
    destroyedUnnumbered_[it->first] = true;
    numbering_.erase(it);
  } else {
    Post(request::DestroyObject{view->ViewId()});
  }
  // For an object without a number this looks for id 0, which is never stored, so nothing is
  // erased.
  views_.erase(ViewKey{false, view->ViewId()});
  engine_.Destroy(networked);
  return true;
}

bool RoomClient::DestroyAll() {
  if (state_ != State::kInRoom || !IsMasterClient()) return Refuse("DestroyAll");
  Post(request::DestroyAll{});
  // Done at once rather than on the AllDestroyed event; objects still waiting for a number are not
  // in views_ and need the second call.
  DestroyCreated(std::nullopt);
  DestroyUnnumbered();
  return true;
}

void RoomClient::AttachSceneView(NetworkView& view) {
  ViewKey key{true, view.sceneViewId};
  // The same view may attach again. A view that is gone or about to be destroyed does not hold its
  // id, so a new view with that id takes over the entry.
  if (auto* existing = FindView(key); existing && existing != &view) {
    engine_.ReportError("NetworkView: scene view id " + std::to_string(view.sceneViewId) + " is taken by \"" +
                        existing->gameObject().name() + "\"");
    return;
  }
  view.CollectObserved();
  // Outside a room the owner is 0 and this device writes the object itself; in a room the master
  // client does.
  view.Identify(view.sceneViewId, room_ ? room_->masterActor : 0, !room_ || IsMasterClient());
  views_[key] = view;
}

// Finds only views that still live: an object waiting to be destroyed counts as absent, although
// its entry may still be in the map.
NetworkView* RoomClient::FindView(ViewKey key) const {
  auto it = views_.find(key);
  if (it == views_.end()) return nullptr;
  NetworkView* view = it->second.get();
  return view && !view->gameObject().PendingDestroy() ? view : nullptr;
}

// Destroys the created objects of one owner, or of all owners when given nullopt; scene objects
// are kept. An entry whose view is already gone is dropped whichever owner was asked for, since
// its owner can no longer be read.
void RoomClient::DestroyCreated(std::optional<int> ownerActor) {
  for (auto it = views_.begin(); it != views_.end();) {
    NetworkView* view = it->second.get();
    if (it->first.sceneObject || (ownerActor && view && view->OwnerActor() != *ownerActor)) {
      ++it;
      continue;
    }
    if (view) engine_.Destroy(view->gameObject());
    sent_.erase(it->first);
    it = views_.erase(it);
  }
}

void RoomClient::DestroyUnnumbered() {
  for (auto& [tag, view] : numbering_) {
    if (view) engine_.Destroy(view->gameObject());
    // False means that no destroy request is due when the number arrives. After DestroyAll the
    // service removes these objects itself, because their creation requests went out before it.
    destroyedUnnumbered_[tag] = false;
  }
  numbering_.clear();
}

// Works out again which views this device writes; needed whenever the room, the local actor number
// or the master changes. Scene objects follow the master: when it switches from actor 1 to actor
// 2, they become writable on 2 and stop being so on 1. Created objects keep their owner.
void RoomClient::RefreshOwnership() {
  for (auto& [key, ref] : views_) {
    NetworkView* view = ref.get();
    if (!view) continue;
    if (key.sceneObject) {
      view->Identify(view->ViewId(), room_ ? room_->masterActor : 0, !room_ || IsMasterClient());
    } else {
      view->Identify(view->ViewId(), view->OwnerActor(), room_ && view->OwnerActor() == localActor_);
    }
  }
}

void RoomClient::LeaveRoomLocally() {
  // A rejoin gets the objects back from the room's cache; copies kept here would double them.
  DestroyCreated(std::nullopt);
  DestroyUnnumbered();
  room_.reset();
  localActor_ = 0;
  ownLoadsWaiting_ = 0;
  numbering_.clear();
  // DestroyUnnumbered has just added tags here. They belong to the room being left, and
  // ObjectCreated events are ignored while there is no room.
  destroyedUnnumbered_.clear();
  sent_.clear();
  // Comes last because it reads room_ and localActor_: with the room gone, the scene objects still
  // in the map become this device's own to write.
  RefreshOwnership();
}

void RoomClient::Warn(ViewKey key, const std::string& what) {
  // insert tells whether the key is new, so an object whose streams keep failing is logged once
  // and not at every packet.
  if (!warned_.insert(key).second) return;
  engine_.Log("Multiplayer: " + std::string(key.sceneObject ? "scene object " : "object ") + std::to_string(key.id) +
              ": " + what);
}

// ---- events ----

void RoomClient::Poll() {
  // New events go behind those held back by an earlier scene load, so the order of arrival is kept
  // across frames.
  for (auto& e : TakeEvents()) pending_.push_back(std::move(e));
  const bool events = !pending_.empty();
  while (!pending_.empty()) {
    // Moved out of the queue before it is applied, because the Disconnected handler clears
    // pending_ and would destroy an event still lying in it.
    MultiplayerEvent e = std::move(pending_.front());
    pending_.pop_front();
    Apply(e);
    // The new scene is built at the end of this frame; what follows is for it.
    if (engine_.PendingSceneLoad()) break;
  }
  // Streams go out after the events, so that they follow the ownership those events have just set.
  const bool ticked = SendStreams();
  // A send tick counts even when it had nothing to send, and Post counts its requests separately.
  // The number shows that something happened, not how many packets passed.
  if (events || ticked) ++networkActivity_;
}

void RoomClient::Post(MultiplayerRequest request) {
  ++networkActivity_;
  Send(std::move(request));
}

void RoomClient::Apply(const MultiplayerEvent& event) {
  std::visit([this](const auto& e) { Apply(e); }, event);
}

void RoomClient::Apply(const event::ConnectedToMaster& e) {
  // A connection that comes about after Disconnect was called is not taken up; the client goes on
  // waiting for Disconnected.
  if (state_ == State::kDisconnecting) return;
  state_ = State::kConnected;
  // The service may know this player by another name (the account's); a
  // name the game set while connecting still wins.
  if (nickName_ == connectNickName_) {
    nickName_ = e.nickName;
  } else {
    Post(request::SetNickName{nickName_});
  }
  Notify([](MultiplayerListener& l) { l.OnConnectedToMaster(); });
}

void RoomClient::Apply(const event::Disconnected& e) {
  if (state_ == State::kDisconnected) return;
  state_ = State::kDisconnected;
  lobbyMember_ = false;
  listedRooms_.clear();
  LeaveRoomLocally();
  // Events still queued belong to the ended connection. All of this is cleared before the
  // listeners hear of it, so a handler can call Connect again at once.
  pending_.clear();
  Notify([&](MultiplayerListener& l) { l.OnDisconnected(e.cause); });
}

void RoomClient::Apply(const event::JoinedLobby&) {
  // Kept apart from state_, because the state moves on when a room is joined and the LeftRoom
  // handler has to know where to return to.
  lobbyMember_ = true;
  if (state_ == State::kConnected || state_ == State::kJoiningLobby) state_ = State::kInLobby;
  Notify([](MultiplayerListener& l) { l.OnJoinedLobby(); });
}

void RoomClient::Apply(const event::RoomList& e) {
  // The service sends what changed; the game gets the whole list each time,
  // with the rooms that went in it once more, marked removed.
  if (e.reset) listedRooms_.clear();
  std::vector<RoomInfo> removed;
  for (const RoomInfo& room : e.rooms) {
    auto it =
        std::find_if(listedRooms_.begin(), listedRooms_.end(), [&](const RoomInfo& r) { return r.name == room.name; });
    // With A and B listed, an update that removes B and adds C leaves A and C stored, while the
    // listeners get A, C and B, with B marked removed. A removed room that was never listed is
    // passed on too.
    if (room.removedFromList) {
      if (it != listedRooms_.end()) listedRooms_.erase(it);
      removed.push_back(room);
    } else if (it != listedRooms_.end()) {
      *it = room;
    } else {
      listedRooms_.push_back(room);
    }
  }
  std::vector<RoomInfo> list = listedRooms_;
  list.insert(list.end(), removed.begin(), removed.end());
  Notify([&](MultiplayerListener& l) { l.OnRoomListUpdate(list); });
}

void RoomClient::Apply(const event::JoinedRoom& e) {
  state_ = State::kInRoom;
  room_ = e.room;
  localActor_ = e.localActor;
  ownLoadsWaiting_ = 0;
  // An empty sent_ makes each object's first stream count as changed. It also tells the
  // StreamReceived handler that an own object has not been streamed since the join, so that its
  // cached state can still be taken back.
  sent_.clear();
  nextSend_ = 0;
  // Needs room_ and localActor_ from above. Scene objects this device wrote on its own now belong
  // to the room's master, and listeners must find that settled.
  RefreshOwnership();
  if (e.created) Notify([](MultiplayerListener& l) { l.OnCreatedRoom(); });
  Notify([](MultiplayerListener& l) { l.OnJoinedRoom(); });
  // A later joiner catches up with the scene the master loaded.
  if (syncScene_ && room_ && !room_->scene.empty() && room_->scene != engine_.CurrentSceneName()) {
    engine_.LoadScene(room_->scene);
  }
}

void RoomClient::Apply(const event::RoomRequestFailed& e) {
  // Only kJoiningRoom goes back, so a failure that arrives while disconnecting does not bring a
  // connected state back. It happens before the listeners are told, so a handler can answer a
  // failed join with CreateRoom at once.
  if (state_ == State::kJoiningRoom) state_ = beforeRoomRequest_;
  switch (e.request) {
    case event::RequestKind::kCreate:
      Notify([&](MultiplayerListener& l) { l.OnCreateRoomFailed(e.code, e.message); });
      break;
    case event::RequestKind::kJoin:
      Notify([&](MultiplayerListener& l) { l.OnJoinRoomFailed(e.code, e.message); });
      break;
    case event::RequestKind::kJoinRandom:
      Notify([&](MultiplayerListener& l) { l.OnJoinRandomFailed(e.code, e.message); });
      break;
  }
}

void RoomClient::Apply(const event::LeftRoom&) {
  // The room can also end without a LeaveRoom call: room_ is then still set and the event is
  // taken. With neither a room nor a leave under way there is nothing to do.
  if (!room_ && state_ != State::kLeavingRoom) return;
  state_ = lobbyMember_ ? State::kInLobby : State::kConnected;
  LeaveRoomLocally();
  Notify([](MultiplayerListener& l) { l.OnLeftRoom(); });
}

void RoomClient::Apply(const event::PlayerEntered& e) {
  if (!room_) return;
  auto it = std::find_if(room_->players.begin(), room_->players.end(),
                         [&](const Player& p) { return p.actorNumber == e.player.actorNumber; });
  // A player who comes back under the same actor number replaces the old entry in place, which
  // keeps the join order; a new one goes to the end.
  if (it == room_->players.end()) {
    room_->players.push_back(e.player);
  } else {
    *it = e.player;
  }
  Player player = e.player;
  Notify([&](MultiplayerListener& l) { l.OnPlayerEnteredRoom(player); });
}

void RoomClient::Apply(const event::PlayerLeft& e) {
  if (!room_) return;
  auto it = std::find_if(room_->players.begin(), room_->players.end(),
                         [&](const Player& p) { return p.actorNumber == e.actorNumber; });
  if (it == room_->players.end()) return;
  // Copied first, because the entry may be erased below and the listeners are told about the
  // player after that.
  Player player = *it;
  player.isInactive = e.becameInactive;
  if (e.becameInactive) {
    // Only the mark changes: the entry and the player's objects stay for a return.
    it->isInactive = true;
  } else {
    room_->players.erase(it);
    // A player who leaves for good takes its objects along.
    DestroyCreated(e.actorNumber);
  }
  Notify([&](MultiplayerListener& l) { l.OnPlayerLeftRoom(player); });
}

void RoomClient::Apply(const event::MasterSwitched& e) {
  if (!room_) return;
  room_->masterActor = e.actorNumber;
  // Also runs for master 0, when no device may write the scene objects. Listeners hear of the
  // switch afterwards and so see the new ownership.
  RefreshOwnership();
  if (e.actorNumber == 0) return;  // nobody active is left to be master
  // If the list does not hold the new master, the listeners get a player with just the number and
  // an empty name.
  Player master = room_->Find(e.actorNumber) ? *room_->Find(e.actorNumber) : Player{e.actorNumber, {}, false};
  Notify([&](MultiplayerListener& l) { l.OnMasterClientSwitched(master); });
}

void RoomClient::Apply(const event::NickNameChanged& e) {
  if (!room_) return;
  auto it = std::find_if(room_->players.begin(), room_->players.end(),
                         [&](const Player& p) { return p.actorNumber == e.actorNumber; });
  if (it == room_->players.end()) return;
  it->nickName = e.nickName;
  Player player = *it;
  Notify([&](MultiplayerListener& l) { l.OnNickNameChanged(player); });
}

void RoomClient::Apply(const event::SceneLoaded& e) {
  // A load the room made before it heard this device leave is not for it,
  // nor is a room's scene that arrives as this device leaves the service.
  if (!room_ || state_ == State::kLeavingRoom || state_ == State::kDisconnecting) return;
  // The room's answer to a load of this device's own: the scene stands here
  // already, and loading it again would sweep what was made in it since (on a
  // slow network, the objects this device created after the load).
  if (ownLoadsWaiting_ > 0) {
    --ownLoadsWaiting_;
    return;
  }
  // Stored even when scene syncing is off, so that CurrentRoom still shows which scene the master
  // loaded.
  room_->scene = e.scene;
  if (syncScene_) engine_.LoadScene(e.scene);
}

void RoomClient::Apply(const event::ObjectCreated& e) {
  ViewKey key{false, e.object.id};
  // An object that already lives here is not copied a second time.
  if (!room_ || e.object.id == 0 || FindView(key)) return;
  if (e.object.ownerActor == localActor_) {
    auto waiting = std::find_if(numbering_.begin(), numbering_.end(), [&](const auto& n) { return n.first == e.tag; });
    if (waiting != numbering_.end()) {
      NetworkView* view = waiting->second.get();
      numbering_.erase(waiting);
      // A copy that vanished without a call to Destroy leaves a null view here. The code then goes
      // on and builds the object again from the event.
      if (view) {
        view->Identify(e.object.id, localActor_, true);
        views_[key] = *view;
        return;
      }
    }
    if (auto gone = destroyedUnnumbered_.find(e.tag); gone != destroyedUnnumbered_.end()) {
      // True was set by Destroy, which could not name the object then, so its request goes out
      // now; false needs no request.
      if (gone->second) Post(request::DestroyObject{e.object.id});
      destroyedUnnumbered_.erase(gone);
      return;
    }
    // Otherwise one of ours from the room's cache, after a rejoin.
  }
  Create(e.object);
}

void RoomClient::Apply(const event::ObjectDestroyed& e) {
  ViewKey key{false, e.id};
  if (NetworkView* view = FindView(key)) engine_.Destroy(view->gameObject());
  views_.erase(key);
  sent_.erase(key);
}

void RoomClient::Apply(const event::AllDestroyed&) { DestroyCreated(std::nullopt); }

void RoomClient::Apply(const event::RequestRefused& e) {
  engine_.Log("Multiplayer: the service refused a request: " + e.message);
  // A refused load gets no SceneLoaded answer. Were it still counted, the next load by another
  // master would be taken for that answer and skipped.
  if (e.request == event::RefusedRequest::kLoadScene && ownLoadsWaiting_ > 0) --ownLoadsWaiting_;
  if (e.request != event::RefusedRequest::kCreateObject || numbering_.empty()) return;
  // Answers come in the order of the requests: the oldest creation waiting
  // for its number is the one refused, and it cannot be networked.
  if (NetworkView* view = numbering_.front().second.get()) engine_.Destroy(view->gameObject());
  numbering_.pop_front();
}

void RoomClient::Apply(const event::StreamReceived& e) {
  NetworkView* view = FindView(e.view);
  // An owner's own stream that comes before this device has streamed the
  // object is the room's cache after a rejoin: the state this device left
  // with, which its objects, created afresh, take back. Any later one is ignored.
  if (!view || (view->IsMine() && (e.view.sceneObject || sent_.count(e.view) > 0))) return;
  // The components read one shared stream in turn, so each must take exactly the items its
  // counterpart wrote, in the same order.
  StateStream stream = StateStream::ForReading(e.items);
  for (const auto& observed : view->Observed()) {
    // A cast to a reference throws std::bad_cast for a component that is not an observer, so
    // Observed() must hold observers only.
    if (Component* c = observed.get()) dynamic_cast<StateStreamObserver&>(*c).OnStateStream(stream);
  }
  // Leftover items are a mismatch just like missing ones: if 5 arrive and the components read 4,
  // this warns. What was read before stays applied.
  if (stream.Failed() || stream.Remaining() > 0) {
    Warn(e.view, "the received stream does not match the object's components");
  }
}

// ---- streams ----

bool RoomClient::SendStreams() {
  if (state_ != State::kInRoom) return false;
  double now = engine_.unscaledTime();
  if (now < nextSend_) return false;
  // At a rate of 10 the interval is 0.1 s. A tick due at 5.0 that runs at 5.03 sets the next to
  // 5.1, not 5.13; one that runs at 5.5 sets it to 5.5, so the missed ticks are dropped.
  double interval = 1.0 / options_.sendRate;
  // Steady ticks; a long frame does not make a burst of catching up.
  nextSend_ = std::max(nextSend_ + interval, now);
  request::SendStreams batch;
  for (auto it = views_.begin(); it != views_.end();) {
    NetworkView* view = it->second.get();
    // The object went away without Destroy or an event, so its entries are cleared here.
    if (!view) {
      sent_.erase(it->first);
      it = views_.erase(it);
      continue;
    }
    ViewKey key = it->first;
    // Moved on before the checks below, so that their continue cannot stay on the same entry; the
    // key was copied for that reason.
    ++it;
    // An inactive object is passed over but keeps its entry, and streams again once it is active.
    if (!view->IsMine() || !view->gameObject().activeInHierarchy() || view->gameObject().PendingDestroy()) continue;
    StateStream stream = StateStream::ForWriting();
    for (const auto& observed : view->Observed()) {
      if (Component* c = observed.get()) dynamic_cast<StateStreamObserver&>(*c).OnStateStream(stream);
    }
    if (stream.items().empty()) continue;
    auto last = sent_.find(key);
    // With changeRepeats at 2, a change goes out on its own tick and the next two, which covers
    // lost packets. After that the unchanged state is sent only when refreshSeconds have passed
    // since the time in Sent, which repeats do not move. last is dereferenced only when changed is
    // false, and so only when it was found.
    const bool changed = last == sent_.end() || last->second.items != stream.items();
    if (!changed && last->second.repeats > 0) {
      --last->second.repeats;
    } else if (!changed && now - last->second.at < options_.refreshSeconds) {
      continue;
    } else {
      sent_[key] = Sent{stream.items(), now, changed ? options_.changeRepeats : 0};
    }
    batch.entries.push_back({key, stream.TakeItems()});
  }
  if (!batch.entries.empty()) Post(std::move(batch));
  return true;
}

}  // namespace platform
