/*
 * Runs the duel's clock on each device and keeps health in step with the streamed state. Update
 * finds the fighters and relays, remembers which player this device is, copies player two's choice
 * and then ticks the inherited clock. Received health is kept apart from the current health:
 * player one's device decides by its own current values, the other device by the streamed ones.
 * The remaining operations pass taunts and attacks on to the fighters.
 */
#include "online/online_timer.h"

#include <vector>

#include "online/online_fighters.h"
#include "online/online_service.h"
#include "online/online_timer_controllers.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/ui/text_label.h"

namespace online {
namespace {

// One of three, the others cleared.
void SetOneOf(bool& high, bool& mid, bool& low, duel::Height h) {
  high = h == duel::Height::kHigh;
  mid = h == duel::Height::kMid;
  low = h == duel::Height::kLow;
}

}  // namespace

// The references are aimed at this object's own parts before SetPlayerHealth, so that the first
// health update does not work with the template's parts.
void Online_Timer::Awake() {
  platform::GameObject& root = gameObject();
  // The list holds pointers to the members, so that AimAtOwnPart changes the members themselves
  // and not copies.
  for (auto* part :
       {&canvas, &PlayerOneHP01, &PlayerOneHP02, &PlayerOneHP03, &PlayerTwoHP01, &PlayerTwoHP02, &PlayerTwoHP03}) {
    AimAtOwnPart(root, *part);
  }
  AimAtOwnPart(root, anim);
  AimAtOwnPart(root, playerOneText);
  AimAtOwnPart(root, playerTwoText);
  SetPlayerHealth();
}

void Online_Timer::Start() {
  countdown = 5.9f;
  countdownToCountdown = 3.0f;
  // The list stays empty without a service, and the size checks then blank both labels. With one
  // player listed, only the second is blank. The names are read once, here.
  std::vector<platform::Player> players;
  if (auto* service = Service(engine())) players = service->PlayerList();
  if (auto* one = playerOneText.get()) one->text = players.size() > 0 ? players[0].nickName : "";
  if (auto* two = playerTwoText.get()) two->text = players.size() > 1 ? players[1].nickName : "";
}

void Online_Timer::Update() {
  platform::Engine& e = engine();
  FindWhileMissing(e, P1);
  FindWhileMissing(e, P2);
  FindWhileMissing(e, P1TimerController);
  FindWhileMissing(e, P2TimerController);
  if (auto* service = Service(e)) {
    // The role is taken only while the room holds two players. If one drops out, playerOne_ keeps
    // its last value, so the roles do not change in the middle of a duel.
    if (const auto* room = service->CurrentRoom(); room && room->players.size() >= 2) playerOne_ = IsPlayerOne(e);
  }
  // Nothing runs until player two's relay and both fighters are here: on each
  // device the clock starts only with both players present. Player two's
  // fighter follows the relay's first stream, which a poor network can hold
  // up for longer than a round; a round resolved without a fighter restarts
  // nothing, and the clock would stand at zero for good.
  if (!CanRun()) return;
  // Has to come after the CanRun check, because it dereferences the relay without a test of its
  // own, and before Tick, so that a round resolved in this frame sees the latest choice.
  CopyPlayerTwosChoice();
  Tick(e.deltaTime());
}

// With no relay flag set, the earlier choice stands. Should several be set, the last test wins:
// high and low together end as low. Taunts and attacks are kept independently.
void Online_Timer::CopyPlayerTwosChoice() {
  const Online_PlayerTwoTimerController& relay = *P2TimerController;
  if (relay.tauntHigh) SetOneOf(p2HighTaunt, p2MidTaunt, p2LowTaunt, duel::Height::kHigh);
  if (relay.tauntMid) SetOneOf(p2HighTaunt, p2MidTaunt, p2LowTaunt, duel::Height::kMid);
  if (relay.tauntLow) SetOneOf(p2HighTaunt, p2MidTaunt, p2LowTaunt, duel::Height::kLow);
  if (relay.attackHigh) SetOneOf(p2AttackHigh, p2AttackMid, p2AttackLow, duel::Height::kHigh);
  if (relay.attackMid) SetOneOf(p2AttackHigh, p2AttackMid, p2AttackLow, duel::Height::kMid);
  if (relay.attackLow) SetOneOf(p2AttackHigh, p2AttackMid, p2AttackLow, duel::Height::kLow);
}

// The same calls write on one device and read on the other, so their order is the stream's format:
// clock, player one's health, player two's health.
void Online_Timer::OnStateStream(platform::StateStream& stream) {
  // Has to be taken before Serialize, which overwrites the clock when reading.
  const float before = countdown;
  stream.Serialize(countdown);
  stream.Serialize(PlayerOneCurrentHealth);
  stream.Serialize(PlayerTwoCurrentHealth);
  if (stream.IsReading() && !stream.Failed()) {
    streamedPlayerOneHealth_ = PlayerOneCurrentHealth;
    streamedPlayerTwoHealth_ = PlayerTwoCurrentHealth;
    // Player one's clock has begun the next round while this device's own
    // clips never reset it (player one's flags overruled them halfway): the
    // new round is unresolved here too, or this device would not resolve it
    // for itself, and could not record it when player one's stream of it is lost.
    if (resultCode01Done && before <= 0 && countdown > 0) resultCode01Done = false;
  }
}

// Until Update has stored a role, the answer comes from the room directly.
bool Online_Timer::LocalIsPlayerOne() const { return playerOne_ ? *playerOne_ : IsPlayerOne(engine()); }

// On player two's device a local change does not decide by itself: with 0 in the current field and
// 1 last streamed, the answer is 1 until a stream or TakeOwnResolution changes it.
int Online_Timer::DecidingHealthOfPlayerOne() const {
  return LocalIsPlayerOne() ? PlayerOneCurrentHealth : streamedPlayerOneHealth_;
}

int Online_Timer::DecidingHealthOfPlayerTwo() const {
  return LocalIsPlayerOne() ? PlayerTwoCurrentHealth : streamedPlayerTwoHealth_;
}

// Lets this device's own result count, but only once a player is at zero or below. With current
// health 0 and 2, the streamed pair becomes 0 and 2 and the answer is true; with 1 and 2 nothing
// changes and it is false.
bool Online_Timer::TakeOwnResolution() {
  if (PlayerOneCurrentHealth > 0 && PlayerTwoCurrentHealth > 0) return false;
  streamedPlayerOneHealth_ = PlayerOneCurrentHealth;
  streamedPlayerTwoHealth_ = PlayerTwoCurrentHealth;
  return true;
}

void Online_Timer::RoundResults() { Resolve(P1.get(), P2.get()); }

// Current and streamed health are reset together. Otherwise player two's device would go on
// deciding by the old streamed values until the next stream arrived.
void Online_Timer::SetPlayerHealth() {
  PlayerOneCurrentHealth = streamedPlayerOneHealth_ = PlayerOneMaxHealth;
  PlayerTwoCurrentHealth = streamedPlayerTwoHealth_ = PlayerTwoMaxHealth;
  UpdateHealth();
}

void Online_Timer::UpdateHealth() {
  UpdatePlayerOneHealth();
  UpdatePlayerTwoHealth();
}

// While the fighter has not been found, this and the operations below do nothing: the choice is
// dropped, not kept for later.
void Online_Timer::P1TauntHigh() {
  if (auto* p = P1.get()) p->SetTaunt(duel::Height::kHigh);
}
void Online_Timer::P1TauntMid() {
  if (auto* p = P1.get()) p->SetTaunt(duel::Height::kMid);
}
void Online_Timer::P1TauntLow() {
  if (auto* p = P1.get()) p->SetTaunt(duel::Height::kLow);
}
void Online_Timer::P1SelectHighAttack() {
  if (auto* p = P1.get()) p->SelectAttack(duel::Height::kHigh);
}
void Online_Timer::P1SelectMidAttack() {
  if (auto* p = P1.get()) p->SelectAttack(duel::Height::kMid);
}
void Online_Timer::P1SelectLowAttack() {
  if (auto* p = P1.get()) p->SelectAttack(duel::Height::kLow);
}
// These act on player two's fighter, whereas CopyPlayerTwosChoice sets the timer's own p2 flags;
// neither updates the other here.
void Online_Timer::P2TauntHigh() {
  if (auto* p = P2.get()) p->SetTaunt(duel::Height::kHigh);
}
void Online_Timer::P2TauntMid() {
  if (auto* p = P2.get()) p->SetTaunt(duel::Height::kMid);
}
void Online_Timer::P2TauntLow() {
  if (auto* p = P2.get()) p->SetTaunt(duel::Height::kLow);
}
void Online_Timer::P2SelectHighAttack() {
  if (auto* p = P2.get()) p->SelectAttack(duel::Height::kHigh);
}
void Online_Timer::P2SelectMidAttack() {
  if (auto* p = P2.get()) p->SelectAttack(duel::Height::kMid);
}
void Online_Timer::P2SelectLowAttack() {
  if (auto* p = P2.get()) p->SelectAttack(duel::Height::kLow);
}

// BindClock registers the inherited part first; the operations and fields named below are the ones
// this class adds.
void Online_Timer::Bind(platform::Binder<Online_Timer>& b) {
  BindClock(b);
  b.Op("SetPlayerHealth", &Online_Timer::SetPlayerHealth)
      .Op("UpdateHealth", &Online_Timer::UpdateHealth)
      .Op("UpdatePlayerOneHealth", &Online_Timer::UpdatePlayerOneHealth)
      .Op("UpdatePlayerTwoHealth", &Online_Timer::UpdatePlayerTwoHealth)
      .Op("P1TauntHigh", &Online_Timer::P1TauntHigh)
      .Op("P1TauntMid", &Online_Timer::P1TauntMid)
      .Op("P1TauntLow", &Online_Timer::P1TauntLow)
      .Op("P1SelectHighAttack", &Online_Timer::P1SelectHighAttack)
      .Op("P1SelectMidAttack", &Online_Timer::P1SelectMidAttack)
      .Op("P1SelectLowAttack", &Online_Timer::P1SelectLowAttack)
      .Op("P2TauntHigh", &Online_Timer::P2TauntHigh)
      .Op("P2TauntMid", &Online_Timer::P2TauntMid)
      .Op("P2TauntLow", &Online_Timer::P2TauntLow)
      .Op("P2SelectHighAttack", &Online_Timer::P2SelectHighAttack)
      .Op("P2SelectMidAttack", &Online_Timer::P2SelectMidAttack)
      .Op("P2SelectLowAttack", &Online_Timer::P2SelectLowAttack);
  b.Field("p2HighTaunt", &Online_Timer::p2HighTaunt)
      .Field("p2MidTaunt", &Online_Timer::p2MidTaunt)
      .Field("p2LowTaunt", &Online_Timer::p2LowTaunt)
      .Field("p2AttackHigh", &Online_Timer::p2AttackHigh)
      .Field("p2AttackMid", &Online_Timer::p2AttackMid)
      .Field("p2AttackLow", &Online_Timer::p2AttackLow)
      .Field("matchOver", &Online_Timer::matchOver);
}

}  // namespace online
