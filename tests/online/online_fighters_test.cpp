/*
 * Tests a fighter's 27 flags as streamed state and as input to its animator. Flags are written and
 * read by name through the fighter's Type(), so the names in kStreamOrder drive both the stream
 * test and FlagItems. The stream and entry tests run on player one's device. The last test runs on
 * player two's, where flags set locally are followed by a stream that confirms or clears them.
 */
#include "online/online_fighters.h"

#include <gtest/gtest.h>

#include <algorithm>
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

class OnlineFightersTest : public OnlineTest {
 protected:
  // A fighter stream with exactly these flags set.
  static std::vector<platform::StateItem> FlagItems(const std::vector<std::string>& set) {
    // One bool per entry of kStreamOrder, in that order, so a name missing from that list sets
    // nothing. For example {"lowDead"} gives 27 items with true at index 23 alone.
    std::vector<platform::StateItem> items;
    for (const auto& name : kStreamOrder) items.emplace_back(std::find(set.begin(), set.end(), name) != set.end());
    return items;
  }
};

TEST_F(OnlineFightersTest, EachFlagTravelsAtItsPlaceInTheStream) {
  LoadMatch(1);
  auto& fighter = *E().FindFirst<online::Online_PlayerOneController>();
  const auto& type = fighter.Type();
  for (std::size_t i = 0; i < kStreamOrder.size(); ++i) {
    // Each pass starts with the flags off, since a fighter enters with two of them set and the
    // previous pass leaves its own flag set.
    for (const auto& name : kStreamOrder) ASSERT_TRUE(type.FindField(name)->write(fighter, "false"));
    ASSERT_TRUE(type.FindField(kStreamOrder[i])->write(fighter, "true"));
    StateStream out = StateStream::ForWriting();
    fighter.OnStateStream(out);
    // Checked first because the loop below runs over the items written, and a dropped last flag
    // would merely shorten it.
    ASSERT_EQ(out.items().size(), kStreamOrder.size());
    for (std::size_t j = 0; j < out.items().size(); ++j) {
      EXPECT_EQ(std::get<bool>(out.items()[j]), i == j) << kStreamOrder[i] << " at " << j;
    }
    // And back: a reader sets exactly that flag.
    for (const auto& name : kStreamOrder) ASSERT_TRUE(type.FindField(name)->write(fighter, "false"));
    StateStream in = StateStream::ForReading(out.TakeItems());
    fighter.OnStateStream(in);
    // The flags were cleared before reading, so a true here has come from the stream.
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

// The other device resolves each round for itself too; where its own view
// of the last exchange felled a fighter that player one's device keeps
// standing, the fighter gets up once player one's stream clears the flags,
// so the duel goes on there. A fall player one's device streams holds.
TEST_F(OnlineFightersTest, OnTheOtherDeviceAFallOrWinPlayerOnesDeviceOverrulesIsStoodUpFrom) {
  // ownResolution is set locally, rest is the state that must settle from it, streamed lists the
  // flags that are true in player one's stream, and after is the state that must follow.
  struct Case {
    std::vector<std::string> ownResolution;
    const char* rest;
    std::vector<std::string> streamed;
    const char* after;
  };
  const std::vector<std::string> standing = {"midTaunt", "midAttackSelected"};
  const Case cases[] = {
      {{"lowHitDie", "lowDead"}, "Down", standing, "TauntMid"},
      {{"lowAttackWin", "lowAttackWon"}, "Victory", standing, "TauntMid"},
      {{"lowHitDie", "lowDead"}, "Down", {"lowDead", "midAttackSelected"}, "Down"},
      {{"lowAttackWin", "lowAttackWon"}, "Victory", {"lowAttackWon", "midAttackSelected"}, "Victory"},
  };
  LoadMatch(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rest << " then " << c.after);
    platform::GameObject* body = Arrive("katanaTemplate01", 1);
    ASSERT_NE(body, nullptr);
    // The loop leaves earlier fighters in the scene, so the search starts at the body that just
    // arrived.
    const auto found = body->GetComponentsInChildren<online::Online_PlayerOneController>(true);
    ASSERT_EQ(found.size(), 1u);
    auto& fighter = *found[0];
    platform::Animator& anim = *fighter.anim.get();
    Frames(180);  // the walk in
    ASSERT_EQ(anim.CurrentStateName(), "TauntMid");
    const auto& type = fighter.Type();
    for (const auto& flag : c.ownResolution) ASSERT_TRUE(type.FindField(flag)->write(fighter, "true"));
    Frames(300);
    ASSERT_EQ(anim.CurrentStateName(), c.rest);
    Frames(120);
    EXPECT_EQ(anim.CurrentStateName(), c.rest) << "nothing of its own clears the rest";
    // The stream carries all 27 flags, so those not listed arrive as false. In the third case
    // lowHitDie is cleared while lowDead stays true, and that is enough to keep the fighter Down.
    Stream(*body, FlagItems(c.streamed));
    Frames(3);
    EXPECT_EQ(anim.CurrentStateName(), c.after);
  }
}

}  // namespace
