#pragma once

#include <array>

#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

enum class Height { kHigh = 0, kMid = 1, kLow = 2 };

// The nine kinds of flag a fighter carries at each height.
enum class FlagKind { kTaunt, kAttackSelected, kAttack, kDraw, kHit, kHitDie, kDead, kAttackWin, kAttackWon };

// The record every fighter under a round clock carries: its taunt, its
// selected attack and the outcome flags the clock raises, with the choice and
// reset operations the controls and clips call. Carriers (local, tutorial and
// online fighters) differ only through the options and the two hooks.
class FighterFlags {
 public:
  struct Options {
    bool hasIntro = true;                   // duel fighters play a match intro
    bool resetAttacksRestartsClock = true;  // the tutorial fighters restart nothing
  };

  bool introAnimation = false;
  bool highTaunt = false, midTaunt = false, lowTaunt = false;
  bool highAttackSelected = false, midAttackSelected = false, lowAttackSelected = false;
  bool highAttack = false, midAttack = false, lowAttack = false;
  bool highDraw = false, midDraw = false, lowDraw = false;
  bool highHit = false, midHit = false, lowHit = false;
  bool highHitDie = false, midHitDie = false, lowHitDie = false;
  bool highDead = false, midDead = false, lowDead = false;
  bool highAttackWin = false, midAttackWin = false, lowAttackWin = false;
  bool highAttackWon = false, midAttackWon = false, lowAttackWon = false;

  bool& Flag(FlagKind kind, Height h);
  bool Flag(FlagKind kind, Height h) const;
  // Whether the attack at height `h` is the selected one.
  bool Selected(Height h) const { return Flag(FlagKind::kAttackSelected, h); }

  void TauntHigh() { SetTaunt(Height::kHigh); }
  void TauntMid() { SetTaunt(Height::kMid); }
  void TauntLow() { SetTaunt(Height::kLow); }
  void SelectHighAttack() { SelectAttack(Height::kHigh); }
  void SelectMidAttack() { SelectAttack(Height::kMid); }
  void SelectLowAttack() { SelectAttack(Height::kLow); }
  void SetTaunt(Height h);
  void SelectAttack(Height h);
  // The computer opponents' combinations: a taunt and an attack chosen together.
  void SetCombination(Height taunt, Height attack) {
    SetTaunt(taunt);
    SelectAttack(attack);
  }

  void EndIntroAnimation() { introAnimation = false; }
  void ResetBools();
  void ResetTaunts();
  void ResetAttacks();
  void ResetAttacksSelected();
  void ResetTimer() { RestartClock(); }
  void HighDead() { highHitDie = false; }
  void MidDead() { midHitDie = false; }
  void LowDead() { lowHitDie = false; }
  void HighWin() { highAttackWin = false; }
  void MidWin() { midAttackWin = false; }
  void LowWin() { lowAttackWin = false; }
  void UpdateHealthUI() { RefreshOpponentMarkers(); }

  // Mirrors the flags onto the fighter's animation parameters of the same
  // names ("introAnimation" only for fighters with an intro).
  void PushAnimParams(platform::Animator* anim);

  // Registers the choice and reset operations and the flags as readable fields.
  template <class T>
  static void BindFlags(platform::Binder<T>& b);

 protected:
  explicit FighterFlags(Options options) : options_(options) {}
  FighterFlags(const FighterFlags&) = default;
  FighterFlags& operator=(const FighterFlags&) = default;
  virtual ~FighterFlags() = default;

  // The carrier's round clock starts its next round.
  virtual void RestartClock() = 0;
  // The carrier refreshes the other fighter's hit-point markers.
  virtual void RefreshOpponentMarkers() = 0;

 private:
  Options options_;
  platform::Ref<platform::Animator> paramsFor_;  // the animator the indices belong to
  std::array<int, 25> paramIndex_{};
};

// Shows markers by the remaining hit points: 3 all, 2 the first two, 1 the
// first, 0 none; any other value leaves them as they are.
void ShowHealthMarkers(int health, platform::GameObject* hp01, platform::GameObject* hp02, platform::GameObject* hp03);

// The answer that beats each height: mid beats high, high beats low, low beats mid.
Height Answer(Height h);
bool Beats(Height a, Height b);

template <class T>
void FighterFlags::BindFlags(platform::Binder<T>& b) {
  b.Op("TauntHigh", &T::TauntHigh)
      .Op("TauntMid", &T::TauntMid)
      .Op("TauntLow", &T::TauntLow)
      .Op("SelectHighAttack", &T::SelectHighAttack)
      .Op("SelectMidAttack", &T::SelectMidAttack)
      .Op("SelectLowAttack", &T::SelectLowAttack)
      .Op("ResetBools", &T::ResetBools)
      .Op("ResetTaunts", &T::ResetTaunts)
      .Op("ResetAttacks", &T::ResetAttacks)
      .Op("ResetAttacksSelected", &T::ResetAttacksSelected)
      .Op("ResetTimer", &T::ResetTimer)
      .Op("HighDead", &T::HighDead)
      .Op("MidDead", &T::MidDead)
      .Op("LowDead", &T::LowDead)
      .Op("HighWin", &T::HighWin)
      .Op("MidWin", &T::MidWin)
      .Op("LowWin", &T::LowWin)
      .Op("UpdateHealthUI", &T::UpdateHealthUI);
  b.Field("highTaunt", &T::highTaunt).Field("midTaunt", &T::midTaunt).Field("lowTaunt", &T::lowTaunt);
  b.Field("highAttackSelected", &T::highAttackSelected)
      .Field("midAttackSelected", &T::midAttackSelected)
      .Field("lowAttackSelected", &T::lowAttackSelected);
  b.Field("highAttack", &T::highAttack).Field("midAttack", &T::midAttack).Field("lowAttack", &T::lowAttack);
  b.Field("highDraw", &T::highDraw).Field("midDraw", &T::midDraw).Field("lowDraw", &T::lowDraw);
  b.Field("highHit", &T::highHit).Field("midHit", &T::midHit).Field("lowHit", &T::lowHit);
  b.Field("highHitDie", &T::highHitDie).Field("midHitDie", &T::midHitDie).Field("lowHitDie", &T::lowHitDie);
  b.Field("highDead", &T::highDead).Field("midDead", &T::midDead).Field("lowDead", &T::lowDead);
  b.Field("highAttackWin", &T::highAttackWin)
      .Field("midAttackWin", &T::midAttackWin)
      .Field("lowAttackWin", &T::lowAttackWin);
  b.Field("highAttackWon", &T::highAttackWon)
      .Field("midAttackWon", &T::midAttackWon)
      .Field("lowAttackWon", &T::lowAttackWon);
}

// Duel fighters also have an intro; bind it where the carrier has one.
template <class T>
void BindIntro(platform::Binder<T>& b) {
  b.Op("EndIntroAnimation", &T::EndIntroAnimation).Field("introAnimation", &T::introAnimation);
}

}  // namespace duel
