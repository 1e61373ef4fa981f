/*
 * Runs the camera shake as a coroutine on another object and follows the camera's local position
 * through it. The tests cover the shared instance, the size of the jolt, the return to rest,
 * overlapping shakes and a paused clock.
 */
#include "duel/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/game_test.h"

namespace {

// The routine runs on whoever struck; this stands in for a fighter.
class Striker : public platform::Behaviour<Striker> {
 public:
  static constexpr const char* kTypeName = "Striker";
};

class CameraShakeTest : public testing_support::GameTest {
 protected:
  CameraShakeTest() {
    camera = &E().CreateObject("camera");
    camera->localPosition = {3, 4, -10};
    shaker = &camera->AddComponent<duel::CameraShake>();
    striker = &E().CreateObject("fighter").AddComponent<Striker>();
  }
  platform::GameObject* camera;
  duel::CameraShake* shaker;
  Striker* striker;
};

TEST_F(CameraShakeTest, TheLatestShakerIsTheInstance) {
  EXPECT_EQ(duel::CameraShake::instance.get(E()), shaker);
  auto& second = E().CreateObject("camera2").AddComponent<duel::CameraShake>();
  EXPECT_EQ(duel::CameraShake::instance.get(E()), &second);
}

TEST_F(CameraShakeTest, JoltsWithinTheMagnitudeThenRestores) {
  striker->StartCoroutine(shaker->Shake(0.15f, 0.2f));
  bool moved = false;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    const auto p = camera->localPosition;
    if (p == platform::Vec3{3, 4, -10}) continue;
    moved = true;
    // The jolt puts x and y near zero and does not add to the rest position of 3 and 4, so the
    // bound applies to the coordinates themselves.
    EXPECT_LE(std::abs(p.x), 0.2f);
    EXPECT_LE(std::abs(p.y), 0.2f);
    EXPECT_EQ(p.z, -10);
  }
  EXPECT_TRUE(moved);
  Frames(4);
  EXPECT_EQ(camera->localPosition, (platform::Vec3{3, 4, -10}));
}

TEST_F(CameraShakeTest, AShakeDuringAShakeRestoresWhereItBegan) {
  striker->StartCoroutine(shaker->Shake(0.05f, 0.2f));
  // No frame has run yet: the first jolt happens while the coroutine is being started.
  const auto displaced = camera->localPosition;
  ASSERT_NE(displaced, (platform::Vec3{3, 4, -10}));
  // The second takes the displaced spot as its rest and, ending last,
  // leaves the camera there.
  striker->StartCoroutine(shaker->Shake(0.5f, 0.2f));
  // Long enough for both shakes, 0.05 s and 0.5 s, to end.
  Run(1.0f);
  EXPECT_EQ(camera->localPosition, displaced);
}

TEST_F(CameraShakeTest, HoldsItsOffsetWhilePaused) {
  striker->StartCoroutine(shaker->Shake(0.15f, 0.2f));
  Frames(2);
  E().SetTimeScale(0);
  Frames(1);
  const auto held = camera->localPosition;
  Frames(30);
  EXPECT_EQ(camera->localPosition, held);
  E().SetTimeScale(1);
  // The shake picks up its remaining time once the scale is back at 1.
  Run(0.3f);
  EXPECT_EQ(camera->localPosition, (platform::Vec3{3, 4, -10}));
}

}  // namespace
