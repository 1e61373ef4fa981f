/*
 * Carries the players' choices from the on-screen toggles to the round clock. Each relay's Start
 * shows its bars only on its own player's device and ties the toggles to its operations. A press
 * by player one goes to the local timer alone; a press by player two is also kept in the relay's
 * flags, which the state stream takes to player one's device. Player two's relay publishes the
 * chosen character in the same way and, on its own device, schedules the recording of the outcome
 * once the timer is decided.
 */
#include "online/online_timer_controllers.h"

#include <string>

#include "core/game_manager.h"
#include "duel/vocabulary.h"
#include "online/match_outcome.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "online/online_transition.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"

namespace online {
namespace {

// Low is what remains: (true, false) sets high, (false, true) sets mid and (false, false) sets
// low. Callers must not pass true twice, as that would set two flags.
void SetOneOf(bool& high, bool& mid, bool& low, bool setHigh, bool setMid) {
  high = setHigh;
  mid = setMid;
  low = !setHigh && !setMid;
}

// Shows or hides a player's bars; shown, their toggles call this relay's
// choice operations ("P1TauntHigh", "P2SelectLowAttack", ...).
void ShowControls(platform::Component& relay, platform::GameObject* controls, bool shown, const std::string& prefix) {
  if (!controls) return;
  controls->SetActive(shown);
  // Hidden bars get no click handlers, so a device cannot send choices for the other player.
  if (!shown) return;
  for (const duel::HeightWords& w : duel::kHeightWords) {
    const std::pair<const char*, const char*> toggles[] = {{w.tauntToggle, w.tauntOp}, {w.attackToggle, w.selectOp}};
    for (const auto& [name, op] : toggles) {
      platform::GameObject* toggle = controls->FindInChildren(name, true);
      auto* button = toggle ? toggle->GetComponent<platform::Button>() : nullptr;
      // The operation is passed as text, so prefix and word together must form a name that the
      // relay's Bind registers. A toggle that is missing or has no button is skipped.
      if (button) button->OnClick(relay, prefix + op);
    }
  }
}

}  // namespace

// ---- player one ----

void Online_PlayerOneTimerController::Start() { ShowControls(*this, p1Controls.get(), IsPlayerOne(engine()), "P1"); }

// Until the timer is found, player one's presses do nothing, since this relay keeps no flags of
// its own.
void Online_PlayerOneTimerController::Update() { FindWhileMissing(engine(), timer); }

void Online_PlayerOneTimerController::P1TauntHigh() {
  if (auto* t = timer.get()) t->P1TauntHigh();
}
void Online_PlayerOneTimerController::P1TauntMid() {
  if (auto* t = timer.get()) t->P1TauntMid();
}
void Online_PlayerOneTimerController::P1TauntLow() {
  if (auto* t = timer.get()) t->P1TauntLow();
}
void Online_PlayerOneTimerController::P1SelectHighAttack() {
  if (auto* t = timer.get()) t->P1SelectHighAttack();
}
void Online_PlayerOneTimerController::P1SelectMidAttack() {
  if (auto* t = timer.get()) t->P1SelectMidAttack();
}
void Online_PlayerOneTimerController::P1SelectLowAttack() {
  if (auto* t = timer.get()) t->P1SelectLowAttack();
}

void Online_PlayerOneTimerController::Bind(platform::Binder<Online_PlayerOneTimerController>& b) {
  // ShowControls builds these names from "P1" and the words in kHeightWords; a change on one side
  // must be made on the other.
  b.Op("P1TauntHigh", &Online_PlayerOneTimerController::P1TauntHigh)
      .Op("P1TauntMid", &Online_PlayerOneTimerController::P1TauntMid)
      .Op("P1TauntLow", &Online_PlayerOneTimerController::P1TauntLow)
      .Op("P1SelectHighAttack", &Online_PlayerOneTimerController::P1SelectHighAttack)
      .Op("P1SelectMidAttack", &Online_PlayerOneTimerController::P1SelectMidAttack)
      .Op("P1SelectLowAttack", &Online_PlayerOneTimerController::P1SelectLowAttack);
}

// ---- player two ----

void Online_PlayerTwoTimerController::Start() { ShowControls(*this, p2Controls.get(), !IsPlayerOne(engine()), "P2"); }

void Online_PlayerTwoTimerController::Update() {
  // On player one's device the flags come from the stream. Going on would mix that device's own
  // character into them, and the spawner could then create the wrong fighter for player two.
  if (IsPlayerOne(engine())) return;
  if (const auto* gm = core::GameManager::_instance.get(engine())) {
    // Only ever set: player one's device takes the first one it sees.
    P2Katana = P2Katana || gm->selectedHitori;
    P2Daggers = P2Daggers || gm->selectedIbara;
    P2Longsword = P2Longsword || gm->selectedMai;
    P2Staff = P2Staff || gm->selectedNagatomo;
    P2Dummy = P2Dummy || gm->selectedDummy;
  }
  FindWhileMissing(engine(), transition);
  FindWhileMissing(engine(), timer);
  const Online_Timer* t = timer.get();
  // On this device Decided follows the streamed healths, so a local result alone does not get
  // here. It stays true on later frames, and endMatchTriggered keeps the delayed call to a single
  // one.
  if (t && t->Decided() && !endMatchTriggered) {
    Invoke("LoadMatchResults", 0.5f);
    endMatchTriggered = true;
  }
}

void Online_PlayerTwoTimerController::OnStateStream(platform::StateStream& s) {
  // The order of this list is the stream's layout: six choice flags, then five character flags.
  // Both devices must use the same order, or a choice would be read as another.
  for (bool* item : {&tauntHigh, &tauntMid, &tauntLow, &attackHigh, &attackMid, &attackLow, &P2Katana, &P2Daggers,
                     &P2Longsword, &P2Staff, &P2Dummy}) {
    s.Serialize(*item);
  }
}

// The flag is set before the timer is looked at, so a press made while the timer is missing still
// reaches player one's device through the stream. It holds until another taunt replaces it: mid
// after high leaves only mid set.
void Online_PlayerTwoTimerController::P2TauntHigh() {
  SetOneOf(tauntHigh, tauntMid, tauntLow, true, false);
  if (auto* t = timer.get()) t->P2TauntHigh();
}
void Online_PlayerTwoTimerController::P2TauntMid() {
  SetOneOf(tauntHigh, tauntMid, tauntLow, false, true);
  if (auto* t = timer.get()) t->P2TauntMid();
}
void Online_PlayerTwoTimerController::P2TauntLow() {
  SetOneOf(tauntHigh, tauntMid, tauntLow, false, false);
  if (auto* t = timer.get()) t->P2TauntLow();
}
// Attacks have their own three flags, so choosing one leaves the taunt as it was.
void Online_PlayerTwoTimerController::P2SelectHighAttack() {
  SetOneOf(attackHigh, attackMid, attackLow, true, false);
  if (auto* t = timer.get()) t->P2SelectHighAttack();
}
void Online_PlayerTwoTimerController::P2SelectMidAttack() {
  SetOneOf(attackHigh, attackMid, attackLow, false, true);
  if (auto* t = timer.get()) t->P2SelectMidAttack();
}
void Online_PlayerTwoTimerController::P2SelectLowAttack() {
  SetOneOf(attackHigh, attackMid, attackLow, false, false);
  if (auto* t = timer.get()) t->P2SelectLowAttack();
}

// Runs by name from the Invoke in Update, half a second after the match is decided. The transition
// may still be null then, as Update does not wait for it.
void Online_PlayerTwoTimerController::LoadMatchResults() { RecordOutcome(*this, timer.get(), transition.get()); }

void Online_PlayerTwoTimerController::Bind(platform::Binder<Online_PlayerTwoTimerController>& b) {
  using C = Online_PlayerTwoTimerController;
  // The first six names are built in ShowControls with the prefix "P2", and LoadMatchResults is
  // named by Invoke, so none can be renamed here alone.
  b.Op("P2TauntHigh", &C::P2TauntHigh)
      .Op("P2TauntMid", &C::P2TauntMid)
      .Op("P2TauntLow", &C::P2TauntLow)
      .Op("P2SelectHighAttack", &C::P2SelectHighAttack)
      .Op("P2SelectMidAttack", &C::P2SelectMidAttack)
      .Op("P2SelectLowAttack", &C::P2SelectLowAttack)
      .Op("LoadMatchResults", &C::LoadMatchResults);
  b.Field("endMatchTriggered", &C::endMatchTriggered)
      .Field("P2Katana", &C::P2Katana)
      .Field("P2Daggers", &C::P2Daggers)
      .Field("P2Longsword", &C::P2Longsword)
      .Field("P2Staff", &C::P2Staff)
      .Field("P2Dummy", &C::P2Dummy)
      .Field("tauntHigh", &C::tauntHigh)
      .Field("tauntMid", &C::tauntMid)
      .Field("tauntLow", &C::tauntLow)
      .Field("attackHigh", &C::attackHigh)
      .Field("attackMid", &C::attackMid)
      .Field("attackLow", &C::attackLow);
}

}  // namespace online
