/*
 * Passes six bindable taunt and attack operations straight to a fighter. A shared template keeps
 * the reference, looks for a fighter by type on each update while it has none, and hands the
 * chosen height on; the two concrete classes only fix which fighter type is sought.
 */
#pragma once

#include "duel/vocabulary.h"
#include "online/online_fighters.h"
#include "online/online_service.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace online {

// Controls that write a fighter's taunt and attack directly; each finds its
// fighter by type while it is missing.
template <class Self, class Fighter>
class OnlineToggle : public platform::Behaviour<Self> {
 public:
  void Update() override { FindWhileMissing(this->engine(), player); }

  void TauntHigh() { Taunt(duel::Height::kHigh); }
  void TauntMid() { Taunt(duel::Height::kMid); }
  void TauntLow() { Taunt(duel::Height::kLow); }
  void SelectHighAttack() { Attack(duel::Height::kHigh); }
  void SelectMidAttack() { Attack(duel::Height::kMid); }
  void SelectLowAttack() { Attack(duel::Height::kLow); }

  static void Bind(platform::Binder<Self>& b) {
    // A height's integer value indexes both tables, so kHigh, kMid and kLow must be 0, 1 and 2 to
    // match the order of kTaunts and kAttacks. Changing one order without the other would bind a
    // word to the wrong height.
    for (duel::Height h : duel::kHeights) {
      const auto& w = duel::WordsOf(h);
      b.Op(w.tauntOp, kTaunts[static_cast<int>(h)]).Op(w.selectOp, kAttacks[static_cast<int>(h)]);
    }
  }

  platform::Ref<Fighter> player;

 private:
  using Op = void (OnlineToggle::*)();
  static constexpr Op kTaunts[3] = {&OnlineToggle::TauntHigh, &OnlineToggle::TauntMid, &OnlineToggle::TauntLow};
  static constexpr Op kAttacks[3] = {&OnlineToggle::SelectHighAttack, &OnlineToggle::SelectMidAttack,
                                     &OnlineToggle::SelectLowAttack};
  // A press made while no fighter is held is dropped, not kept for later.
  void Taunt(duel::Height h) {
    if (auto* p = player.get()) p->SetTaunt(h);
  }
  void Attack(duel::Height h) {
    if (auto* p = player.get()) p->SelectAttack(h);
  }
};

class Online_PlayerOne_ToggleController
    : public OnlineToggle<Online_PlayerOne_ToggleController, Online_PlayerOneController> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerOne_ToggleController";
};

class Online_PlayerTwo_ToggleController
    : public OnlineToggle<Online_PlayerTwo_ToggleController, Online_PlayerTwoController> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerTwo_ToggleController";
};

}  // namespace online
