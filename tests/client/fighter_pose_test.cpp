/*
 * Checks how an animation state's name, its normalised time and the fighter's stance become a
 * drawn pose. The name gives the action and perhaps a height, and the time moves the pose through
 * that action. The limits are loose on purpose: they pin directions and rough positions, so a pose
 * can be tuned without breaking them.
 */
#include "client/fighter_pose.h"

#include <gtest/gtest.h>

namespace {

using client::Action;
using client::Height;

TEST(FighterPoseTest, StateNamesMapToWhatTheyShow) {
  // Some names contain two action words, and the outcome has to win: "highAttackWin" is a finish
  // and not an attack, "midHitDie" a death and not a hit. An empty name falls back to idle.
  const std::pair<const char*, Action> cases[] = {
      {"Intro", Action::kIntro},          {"Ready", Action::kIdle},       {"Idle", Action::kIdle},
      {"TauntHigh", Action::kTaunt},      {"StrikeMid", Action::kAttack}, {"highAttack", Action::kAttack},
      {"ClashLow", Action::kClash},       {"highDraw", Action::kClash},   {"HitHigh", Action::kHit},
      {"DieMid", Action::kDie},           {"midHitDie", Action::kDie},    {"Dead", Action::kDead},
      {"Fallen", Action::kDead},          {"Down", Action::kDead},        {"FinishLow", Action::kFinish},
      {"highAttackWin", Action::kFinish}, {"Triumph", Action::kVictory},  {"Victory", Action::kVictory},
      {"Combo02", Action::kAttack},       {"CommandLow", Action::kTaunt}, {"", Action::kIdle},
  };
  for (const auto& [name, action] : cases) EXPECT_EQ(client::ActionFor(name), action) << name;
  EXPECT_EQ(client::HeightInName("StrikeHigh"), Height::kHigh);
  EXPECT_EQ(client::HeightInName("lowHit"), Height::kLow);
  // A name without a height gives no value rather than a default, which leaves the choice to the
  // caller.
  EXPECT_EQ(client::HeightInName("Intro"), std::nullopt);
}

client::Pose PoseOf(const char* state, float t, Height stance = Height::kMid) {
  client::PoseInput in;
  in.state = state;
  in.normalizedTime = t;
  in.stance = stance;
  return client::ComputePose(in);
}

TEST(FighterPoseTest, StancesHoldTheBladeAtTheirHeight) {
  const float high = PoseOf("Ready", 0, Height::kHigh).blade;
  const float mid = PoseOf("Ready", 0, Height::kMid).blade;
  const float low = PoseOf("Ready", 0, Height::kLow).blade;
  EXPECT_LT(high, mid);  // more upward (negative is up)
  EXPECT_LT(mid, low);
  // The stance is mid here by default, so only the "High" in the name can lift the blade this far.
  EXPECT_LT(PoseOf("TauntHigh", 0).blade, -1.0f) << "the state's own height wins over the stance";
}

TEST(FighterPoseTest, AnAttackLungesAtTheOpponentAndComesBack) {
  const client::Pose start = PoseOf("StrikeMid", 0), hit = PoseOf("StrikeMid", 0.5f), end = PoseOf("StrikeMid", 1);
  EXPECT_GT(hit.bodyX, start.bodyX + 0.15f);
  // The end may differ from the start by no more than 0.02, so the fighter doesn't jump when the
  // next state begins.
  EXPECT_NEAR(end.bodyX, start.bodyX, 0.02f);
  EXPECT_GT(PoseOf("StrikeMid", 0.32f).trail, 0.5f) << "the swing leaves a trail";
}

TEST(FighterPoseTest, TheFallenLieAndTheStruckFlash) {
  EXPECT_LT(PoseOf("Fallen", 0.5f).fall, -1.3f);
  EXPECT_LT(PoseOf("DieHigh", 1).fall, -1.3f);
  // A death begins upright and ends lying down, so the fall has to grow from 0 during the clip.
  EXPECT_NEAR(PoseOf("DieHigh", 0).fall, 0, 1e-4);
  EXPECT_GT(PoseOf("HitLow", 0.3f).flash, 0.9f);
  EXPECT_LT(PoseOf("Victory", 0).blade, -1.2f) << "the winner's blade points up";
  // Lying down: the blade, turned with the body, lies along the floor, and
  // the feet stay over the pivot rather than rise off it.
  const auto down = PoseOf("Fallen", 0.5f);
  // The blade's angle is relative to the body, so the two add up to its angle on screen. With a
  // fall of -1.5 the blade would have to lie between 1.35 and 1.65.
  EXPECT_NEAR(down.blade + down.fall, 0, 0.15f);
  EXPECT_NEAR(down.frontFoot, down.backFoot, 0.05f);
  EXPECT_NEAR(down.bodyX, down.backFoot, 0.05f);
}

TEST(FighterPoseTest, ShowcaseLoopsRunThroughTheThreeHeights) {
  EXPECT_LT(PoseOf("Taunts", 0.1f).blade, -1.0f);  // high first
  EXPECT_GT(PoseOf("Taunts", 0.9f).blade, 0.3f);   // low last
  // Time runs past 1 in a looping state, and 1.1 must show the same height as 0.1.
  EXPECT_LT(PoseOf("Taunts", 1.1f).blade, -1.0f);  // and round again
}

}  // namespace
