#pragma once

#include <array>

#include "duel/vocabulary.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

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
  // The field of a flag, as the vocabulary orders them.
  static bool FighterFlags::*FlagField(FlagKind kind, Height h);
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
  std::array<int, kAnimParamCount> paramIndex_{};
};

// Shows markers by the remaining hit points: 3 all, 2 the first two, 1 the
// first, 0 none; any other value leaves them as they are.
void ShowHealthMarkers(int health, platform::GameObject* hp01, platform::GameObject* hp02, platform::GameObject* hp03);

// The answer that beats each height: mid beats high, high beats low, low beats mid.
Height Answer(Height h);
bool Beats(Height a, Height b);

template <class T>
void FighterFlags::BindFlags(platform::Binder<T>& b) {
  using OpFn = void (FighterFlags::*)();
  struct HeightOps {
    OpFn taunt, select, dead, win;
  };
  constexpr HeightOps kOps[3] = {
      {&FighterFlags::TauntHigh, &FighterFlags::SelectHighAttack, &FighterFlags::HighDead, &FighterFlags::HighWin},
      {&FighterFlags::TauntMid, &FighterFlags::SelectMidAttack, &FighterFlags::MidDead, &FighterFlags::MidWin},
      {&FighterFlags::TauntLow, &FighterFlags::SelectLowAttack, &FighterFlags::LowDead, &FighterFlags::LowWin},
  };
  for (Height h : kHeights) {
    const HeightWords& w = WordsOf(h);
    const HeightOps& ops = kOps[static_cast<std::size_t>(h)];
    b.Op(w.tauntOp, ops.taunt).Op(w.selectOp, ops.select).Op(w.deadOp, ops.dead).Op(w.winOp, ops.win);
  }
  b.Op("ResetBools", &T::ResetBools)
      .Op("ResetTaunts", &T::ResetTaunts)
      .Op("ResetAttacks", &T::ResetAttacks)
      .Op("ResetAttacksSelected", &T::ResetAttacksSelected)
      .Op("ResetTimer", &T::ResetTimer)
      .Op("UpdateHealthUI", &T::UpdateHealthUI);
  for (FlagKind k : kFlagKinds) {
    for (Height h : kHeights) b.Field(FlagName(k, h), FlagField(k, h));
  }
}

// Duel fighters also have an intro; bind it where the carrier has one.
template <class T>
void BindIntro(platform::Binder<T>& b) {
  b.Op("EndIntroAnimation", &T::EndIntroAnimation).Field(kIntroParam, &T::introAnimation);
}

}  // namespace duel
