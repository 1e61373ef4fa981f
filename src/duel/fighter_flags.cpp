/*
 * Gives a fighter's named bool fields a second form of access by kind and height, through one
 * table of member pointers. The setters and resets clear whole kinds through that table, and
 * PushAnimParams copies the fields that are animation parameters to the animator. The rules for
 * which height beats which and the health markers stand apart from this state.
 */
#include "duel/fighter_flags.h"

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"

namespace duel {
namespace {

using Member = bool FighterFlags::*;

// The fields, [kind][height] as the vocabulary names them.
constexpr Member kFlags[9][3] = {
    {&FighterFlags::highTaunt, &FighterFlags::midTaunt, &FighterFlags::lowTaunt},
    {&FighterFlags::highAttackSelected, &FighterFlags::midAttackSelected, &FighterFlags::lowAttackSelected},
    {&FighterFlags::highAttack, &FighterFlags::midAttack, &FighterFlags::lowAttack},
    {&FighterFlags::highDraw, &FighterFlags::midDraw, &FighterFlags::lowDraw},
    {&FighterFlags::highHit, &FighterFlags::midHit, &FighterFlags::lowHit},
    {&FighterFlags::highHitDie, &FighterFlags::midHitDie, &FighterFlags::lowHitDie},
    {&FighterFlags::highDead, &FighterFlags::midDead, &FighterFlags::lowDead},
    {&FighterFlags::highAttackWin, &FighterFlags::midAttackWin, &FighterFlags::lowAttackWin},
    {&FighterFlags::highAttackWon, &FighterFlags::midAttackWon, &FighterFlags::lowAttackWon},
};

// The animation parameters, in the order they are set every frame: the
// intro, then for each height every kind that is a parameter.
struct Param {
  const char* name;
  Member member;
};
// Fills the list from the same table the accessors use, so a parameter's name and its field come
// from one kind and height.
constexpr std::array<Param, kAnimParamCount> MakeParams() {
  std::array<Param, kAnimParamCount> params{};
  std::size_t n = 0;
  params[n++] = {kIntroParam, &FighterFlags::introAnimation};
  for (Height h : kHeights) {
    for (FlagKind k : kFlagKinds) {
      if (IsAnimParam(k)) params[n++] = {FlagName(k, h), kFlags[static_cast<int>(k)][static_cast<int>(h)]};
    }
  }
  return params;
}
// Built at compile time, so one parameter too many for kAnimParamCount fails the build; one too
// few would leave an entry with a null name.
constexpr std::array<Param, kAnimParamCount> kParams = MakeParams();

void ClearKinds(FighterFlags& f, std::initializer_list<FlagKind> kinds) {
  for (FlagKind k : kinds) {
    for (Height h : kHeights) f.Flag(k, h) = false;
  }
}

}  // namespace

// The enum values are the table's indices, so a new or reordered kind needs its row in the same
// place.
bool FighterFlags::*FighterFlags::FlagField(FlagKind kind, Height h) {
  return kFlags[static_cast<int>(kind)][static_cast<int>(h)];
}

bool& FighterFlags::Flag(FlagKind kind, Height h) { return this->*FlagField(kind, h); }

bool FighterFlags::Flag(FlagKind kind, Height h) const { return this->*FlagField(kind, h); }

// Clears all three heights first, so at most one taunt is set afterwards.
void FighterFlags::SetTaunt(Height h) {
  ClearKinds(*this, {FlagKind::kTaunt});
  Flag(FlagKind::kTaunt, h) = true;
}

void FighterFlags::SelectAttack(Height h) {
  ClearKinds(*this, {FlagKind::kAttackSelected});
  Flag(FlagKind::kAttackSelected, h) = true;
}

// Leaves the intro flag and the attack-win and attack-won flags as they are.
void FighterFlags::ResetBools() {
  ClearKinds(*this, {FlagKind::kAttackSelected, FlagKind::kHitDie, FlagKind::kDead, FlagKind::kTaunt, FlagKind::kAttack,
                     FlagKind::kDraw, FlagKind::kHit});
}

void FighterFlags::ResetTaunts() { ClearKinds(*this, {FlagKind::kTaunt}); }

void FighterFlags::ResetAttacks() {
  ClearKinds(*this, {FlagKind::kAttack, FlagKind::kDraw, FlagKind::kHit});
  // Only some fighters restart their clock here, as their options say; ResetBools clears the same
  // attack flags without doing so.
  if (options_.resetAttacksRestartsClock) RestartClock();
}

void FighterFlags::ResetAttacksSelected() { ClearKinds(*this, {FlagKind::kAttackSelected}); }

void FighterFlags::PushAnimParams(platform::Animator* anim) {
  if (!anim) return;
  // Entry 0 is the intro, so a fighter without one starts at 1 and neither looks it up nor sets
  // it.
  const int first = options_.hasIntro ? 0 : 1;
  // Looks the names up once for an animator and again when a different one is passed, since the
  // indices belong to that animator.
  if (paramsFor_.get() != anim) {
    for (int i = first; i < kAnimParamCount; ++i) {
      paramIndex_[static_cast<std::size_t>(i)] = anim->ParamIndex(kParams[static_cast<std::size_t>(i)].name);
    }
    paramsFor_ = anim;
  }
  for (int i = first; i < kAnimParamCount; ++i) {
    anim->SetBool(paramIndex_[static_cast<std::size_t>(i)], this->*kParams[static_cast<std::size_t>(i)].member);
  }
}

void ShowHealthMarkers(int health, platform::GameObject* hp01, platform::GameObject* hp02, platform::GameObject* hp03) {
  // A health outside 0 to 3 leaves the markers as they were.
  if (health < 0 || health > 3) return;
  platform::GameObject* markers[3] = {hp01, hp02, hp03};
  for (int i = 0; i < 3; ++i) {
    // Health 2 shows the first two markers and hides the third; 0 hides all three.
    if (markers[i]) markers[i]->SetActive(health > i);
  }
}

// Gives the height that beats h. The three form a cycle: mid beats high, low beats mid, high beats
// low.
Height Answer(Height h) {
  switch (h) {
    case Height::kHigh:
      return Height::kMid;
    case Height::kMid:
      return Height::kLow;
    case Height::kLow:
      return Height::kHigh;
  }
  // Reached only by a value that is none of the three heights.
  return Height::kMid;
}

// Equal heights beat each other in neither direction, because Answer does not return its own
// argument for a valid height. Beats(kMid, kHigh) is true, Beats(kHigh, kMid) false.
bool Beats(Height a, Height b) { return Answer(b) == a; }

}  // namespace duel
