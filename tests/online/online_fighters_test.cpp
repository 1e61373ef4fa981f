#include "online/online_fighters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"
#include "platform/anim/animator.h"
#include "platform/multiplayer/state_stream.h"

namespace {

using online_testing::OnlineTest;
using platform::StateStream;

// The fighters' 27 items, as the other device reads them.
const std::vector<std::string> kStreamOrder = {"highTaunt",     "highAttack",    "highDraw",
                                               "highHit",       "highHitDie",    "highDead",
                                               "highAttackWin", "highAttackWon", "highAttackSelected",
                                               "midTaunt",      "midAttack",     "midDraw",
                                               "midHit",        "midHitDie",     "midDead",
                                               "midAttackWin",  "midAttackWon",  "midAttackSelected",
                                               "lowTaunt",      "lowAttack",     "lowDraw",
                                               "lowHit",        "lowHitDie",     "lowDead",
                                               "lowAttackWin",  "lowAttackWon",  "lowAttackSelected"};

class OnlineFightersTest : public OnlineTest {};

TEST_F(OnlineFightersTest, EachFlagTravelsAtItsPlaceInTheStream) {
  LoadMatch(1);
  auto& fighter = *E().FindFirst<online::Online_PlayerOneController>();
  const auto& type = fighter.Type();
  for (std::size_t i = 0; i < kStreamOrder.size(); ++i) {
    for (const auto& name : kStreamOrder) ASSERT_TRUE(type.FindField(name)->write(fighter, "false"));
    ASSERT_TRUE(type.FindField(kStreamOrder[i])->write(fighter, "true"));
    StateStream out = StateStream::ForWriting();
    fighter.OnStateStream(out);
    ASSERT_EQ(out.items().size(), kStreamOrder.size());
    for (std::size_t j = 0; j < out.items().size(); ++j) {
      EXPECT_EQ(std::get<bool>(out.items()[j]), i == j) << kStreamOrder[i] << " at " << j;
    }
    // And back: a reader sets exactly that flag.
    for (const auto& name : kStreamOrder) ASSERT_TRUE(type.FindField(name)->write(fighter, "false"));
    StateStream in = StateStream::ForReading(out.TakeItems());
    fighter.OnStateStream(in);
    EXPECT_EQ(type.FindField(kStreamOrder[i])->read(fighter), "true");
  }
}

TEST_F(OnlineFightersTest, EnterWithTheMiddleChoiceAndTheirOwnAnimator) {
  LoadMatch(1);
  auto& fighter = *E().FindFirst<online::Online_PlayerOneController>();
  EXPECT_TRUE(fighter.midTaunt);
  EXPECT_TRUE(fighter.midAttackSelected);
  ASSERT_NE(fighter.anim.get(), nullptr);
  EXPECT_EQ(&fighter.anim->gameObject(), &fighter.gameObject()) << "the copy's animator, not the template's";
}

}  // namespace
