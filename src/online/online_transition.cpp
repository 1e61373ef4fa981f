/*
 * Takes this device out of an online match, either to the results screen or through the
 * connection-lost notice to the main menu. Every frame it looks up missing pieces and keeps the
 * room's name and the clock's last state. The multiplayer callbacks decide from what was kept,
 * because the networked objects may be gone by then. The flags ending, rejoining and lost_ say
 * which exit or retry is under way, and a timed call that comes too late finds its flag cleared
 * and does nothing.
 */
#include "online/online_transition.h"

#include "core/screen_transition.h"
#include "online/match_outcome.h"
#include "online/online_fighters.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "online/online_timer_controllers.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace online {

// A copy takes the settings and scene references, but not the players and their controls, which
// Update looks up again. The run state starts afresh. alive_ must be a new token too: a shared one
// would not expire until both objects were gone. A new setting has to be added here as well.
Online_Transition::Online_Transition(const Online_Transition& other)
    : Behaviour(other),
      platform::MultiplayerListener(other),
      loadTime(other.loadTime),
      matchResults(other.matchResults),
      mainMenu(other.mainMenu),
      timer(other.timer),
      screenSwipe(other.screenSwipe),
      connectionLost(other.connectionLost),
      rejoinTime(other.rejoinTime),
      rejoinRetryTime(other.rejoinRetryTime),
      stallTime(other.stallTime),
      endGraceTime(other.endGraceTime) {}

void Online_Transition::OnEnable() {
  // The flag prevents a second registration. Without a service it stays false, so a later enable
  // can still register.
  if (auto* service = Service(engine()); service && !listening_) {
    service->AddListener(this);
    listening_ = true;
  }
}

void Online_Transition::OnDisable() {
  if (auto* service = Service(engine()); service && listening_) service->RemoveListener(this);
  listening_ = false;
}

void Online_Transition::Update() {
  platform::Engine& e = engine();
  FindWhileMissing(e, playerOne);
  FindWhileMissing(e, playerTwo);
  FindWhileMissing(e, playerOneControls);
  FindWhileMissing(e, playerTwoControls);
  FindWhileMissing(e, timer);
  TakeOwnView();
  if (auto* service = Service(e)) {
    // The name outlives the room: OnDisconnected and the retries rejoin by it, and an empty name
    // means there is no room to return to.
    if (const auto* room = service->CurrentRoom()) roomName_ = room->name;
    if (ending) service->RefreshStreams();
  }
  // A piece that never came, or went, would leave both devices in the match
  // for good; a rejoin brings the pieces back and has its own limit.
  const Online_Timer* t = timer.get();
  const bool waiting = !(t && t->CanRun()) && !rejoining && !ending && !lost_ && !Decided();
  // Only unbroken waiting counts: one frame in which the rounds can run sets it back to 0. With a
  // stallTime of 60, two waits of 40 seconds with such a frame between them do not end the match.
  stalled_ = waiting ? stalled_ + e.unscaledDeltaTime() : 0;
  if (stalled_ > stallTime) {
    e.Log("Online: the match stood without both players' pieces; leaving it");
    ConnectionLost();
  }
}

// Without a clock the answer is false, even for a match that was decided, so callers go on to
// RecordOwnResolution, which can judge by the kept view.
bool Online_Transition::Decided() const {
  const Online_Timer* t = timer.get();
  return t && (t->matchOver || t->Decided());
}

// Both exits use this, perhaps before the pieces have all arrived: a piece that is not here leaves
// a null entry, and its bars or canvas are not reached.
void Online_Transition::HideMatch() {
  // A relay goes with its player's bars.
  platform::GameObject* objects[] = {
      playerOneControls ? &playerOneControls->gameObject() : nullptr,
      playerOneControls ? playerOneControls->p1Controls.get() : nullptr,
      playerTwoControls ? &playerTwoControls->gameObject() : nullptr,
      playerTwoControls ? playerTwoControls->p2Controls.get() : nullptr,
      playerOne ? &playerOne->gameObject() : nullptr,
      playerTwo ? &playerTwo->gameObject() : nullptr,
      timer ? timer->canvas.get() : nullptr,
  };
  for (auto* o : objects) core::SetActiveAll({o}, false);
}

void Online_Transition::DeactivateObjectes() {
  HideMatch();
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadScene", loadTime);
}

void Online_Transition::LoadScene() { engine().LoadScene(matchResults); }

// An inactive player does not count, since waiting in EndMatch only helps an opponent who can
// still receive the streams.
bool Online_Transition::OpponentPresent() const {
  auto* service = Service(engine());
  const platform::Player* local = service ? service->LocalPlayer() : nullptr;
  if (!local) return false;
  for (const auto& p : service->PlayerList()) {
    if (p.actorNumber != local->actorNumber && !p.isInactive) return true;
  }
  return false;
}

void Online_Transition::EndMatch() {
  if (ending) return;
  const Online_Timer* t = timer.get();
  // The clock's answer comes first because it was kept from when both players were in the room;
  // the service is asked only when there is no clock.
  if ((t ? t->LocalIsPlayerOne() : IsPlayerOne(engine())) && OpponentPresent()) {
    ending = true;
    if (auto* service = Service(engine())) service->RefreshStreams();
    // The opponent's leaving or a disconnect may call FinishEnding before this timer does; the
    // first call wins.
    Invoke("FinishEnding", endGraceTime);
    return;
  }
  // FinishEnding returns at once unless this is set.
  ending = true;
  FinishEnding();
}

void Online_Transition::FinishEnding() {
  if (!ending) return;
  // Cleared before Disconnect, so that neither the disconnect callback nor the timed call starts
  // the exit a second time.
  ending = false;
  if (auto* service = Service(engine())) service->Disconnect();
  DeactivateObjectes();
}

void Online_Transition::OnPlayerLeftRoom(const platform::Player& player) {
  // The opponent going, even only away, is the end of player one's wait.
  if (ending) {
    FinishEnding();
    return;
  }
  // Away is not gone: the slot waits for the player time-to-live, and the
  // relay tells again when the player has left for good.
  if (player.isInactive) return;
  if (Decided()) return;
  // Player one's device records and leaves; gone for good after this
  // device's own resolution felled a fighter is the normal end even when
  // player one's last stream was lost on the way.
  if (RecordOwnResolution("player one left after the last exchange")) return;
  ConnectionLost();
}

void Online_Transition::TakeOwnView() {
  const Online_Timer* t = timer.get();
  // With the clock gone, the last view stays as it was.
  if (!t) return;
  ownView_ = OwnView{t->LocalIsPlayerOne(), t->PlayerOneCurrentHealth, t->PlayerTwoCurrentHealth, t->matchOver};
}

// True means that this call recorded the result, and the caller must not go on to ConnectionLost.
// It refuses on player one's device, after the match is over, or while both healths are above 0.
// For example, healths of 0 and 35 record a win for player two, while 20 and 35 return false.
bool Online_Transition::RecordOwnResolution(const std::string& why) {
  TakeOwnView();
  if (!ownView_ || ownView_->matchOver || ownView_->playerOne) return false;
  if (ownView_->playerOneHealth > 0 && ownView_->playerTwoHealth > 0) return false;
  // Both the view and the clock are marked: TakeOwnView copies the clock's flag over the view's,
  // and without a clock only the view can hold it. Either way a second record is refused.
  ownView_->matchOver = true;
  if (Online_Timer* t = timer.get()) {
    t->TakeOwnResolution();
    t->matchOver = true;
  }
  rejoining = false;
  engine().Log("Online: " + why + "; recording this device's result");
  // Player two's: a win when player one fell.
  RecordResult(*this, ownView_->playerOneHealth <= 0, this);
  return true;
}

void Online_Transition::ConnectionLost() {
  if (lost_) return;
  // Set before Disconnect, so that losing the connection on purpose starts no rejoin. Nothing here
  // clears it, so this exit runs once.
  lost_ = true;
  rejoining = false;
  HideMatch();
  core::SetActiveAll({connectionLost.get()}, true);
  if (auto* service = Service(engine())) service->Disconnect();
  Invoke("DeactivateObjectesForMainMenu", 2.0f);
}

void Online_Transition::DeactivateObjectesForMainMenu() {
  core::SetActiveAll({connectionLost.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMainMenu", loadTime);
}

void Online_Transition::LoadMainMenu() { engine().LoadScene(mainMenu); }

void Online_Transition::OnDisconnected(platform::DisconnectCause cause) {
  // Nothing more can be sent: the wait is over.
  if (ending) {
    FinishEnding();
    return;
  }
  if (cause == platform::DisconnectCause::kClientRequest || lost_ || Decided() || roomName_.empty()) return;
  auto* service = Service(engine());
  if (!service) return;
  if (!rejoining) {
    rejoining = true;
    engine().Log(std::string("Online: connection lost (") + platform::DisconnectCauseName(cause) + "), rejoining " +
                 roomName_);
    // Set only at the first loss. Failed attempts come back with rejoining still true, so they do
    // not extend the time limit.
    Invoke("GiveUpRejoin", rejoinTime);
  }
  // Again after a failed attempt, until the time is up.
  service->Connect();
}

void Online_Transition::OnConnectedToMaster() {
  if (!rejoining) return;
  // Second half of a rejoin: OnDisconnected asks for the connection, and the room can be asked for
  // once it stands.
  if (auto* service = Service(engine())) service->RejoinRoom(roomName_);
}

void Online_Transition::OnJoinedRoom() {
  if (!rejoining) return;
  rejoining = false;
  engine().Log("Online: back in " + roomName_);
  auto* service = Service(engine());
  const platform::Player* local = service ? service->LocalPlayer() : nullptr;
  // The opponent left for good while this device was away.
  for (const auto& p : service ? service->PlayerList() : std::vector<platform::Player>{}) {
    // An opponent who is only away still counts here, unlike in OpponentPresent, because the slot
    // is kept and the duel goes on.
    if (local && p.actorNumber != local->actorNumber) return;
  }
  if (Decided() || RecordOwnResolution("player one left while this device was away")) return;
  ConnectionLost();
}

void Online_Transition::OnJoinRoomFailed(platform::RoomFailure code, const std::string& message) {
  if (!rejoining) return;
  engine().Log(std::string("Online: could not rejoin ") + roomName_ + " (" + platform::RoomFailureName(code) + "): " +
               message);
  // The relay has not yet let this device's old connection go.
  if (code == platform::RoomFailure::kRejoinRefused) {
    // GiveUpRejoin is still due, so with the defaults of 20 and 1 seconds the retries end after
    // about 20 seconds.
    Invoke("RetryRejoin", rejoinRetryTime);
    return;
  }
  if (RecordOwnResolution("the room is gone")) return;
  ConnectionLost();
}

void Online_Transition::RetryRejoin() {
  if (!rejoining) return;
  // If the connection has dropped again, OnConnectedToMaster asks for the room instead.
  if (auto* service = Service(engine()); service && service->IsConnected()) service->RejoinRoom(roomName_);
}

void Online_Transition::GiveUpRejoin() {
  if (!rejoining) return;
  engine().Log("Online: not back in " + roomName_ + " in time");
  if (RecordOwnResolution("could not get back to the match")) return;
  ConnectionLost();
}

void Online_Transition::Bind(platform::Binder<Online_Transition>& b) {
  // Invoke and PlayScreenTransition are given these names as strings, so a renamed operation must
  // be changed there too.
  b.Op("DeactivateObjectes", &Online_Transition::DeactivateObjectes)
      .Op("LoadScene", &Online_Transition::LoadScene)
      .Op("DeactivateObjectesForMainMenu", &Online_Transition::DeactivateObjectesForMainMenu)
      .Op("LoadMainMenu", &Online_Transition::LoadMainMenu)
      .Op("GiveUpRejoin", &Online_Transition::GiveUpRejoin)
      .Op("RetryRejoin", &Online_Transition::RetryRejoin)
      .Op("FinishEnding", &Online_Transition::FinishEnding);
  b.Field("loadTime", &Online_Transition::loadTime)
      .Field("matchResults", &Online_Transition::matchResults)
      .Field("mainMenu", &Online_Transition::mainMenu)
      .Field("rejoinTime", &Online_Transition::rejoinTime)
      .Field("rejoinRetryTime", &Online_Transition::rejoinRetryTime)
      .Field("rejoining", &Online_Transition::rejoining)
      .Field("stallTime", &Online_Transition::stallTime)
      .Field("endGraceTime", &Online_Transition::endGraceTime)
      .Field("ending", &Online_Transition::ending);
}

}  // namespace online
