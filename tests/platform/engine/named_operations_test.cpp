/*
 * Checks how components are reached by text. Direct calls, scheduled calls, buttons and animation
 * events all look an operation up by name, and an unknown name becomes a reported error, or a
 * warning in the device log when strict names are off. Fields are also found by name, and are read
 * and written as strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/device/local_device.h"
#include "platform/storage/memory_settings.h"
#include "platform/ui/button.h"
#include "recorder.h"
#include "support/game_test.h"

namespace {

using engine_testing::NewLog;
using engine_testing::Recorder;

class NamedOperations : public testing_support::GameTest {
 protected:
  // SetUp runs after all members are initialised, so the log exists here although it is declared
  // below.
  void SetUp() override { recorder = &E().CreateObject("r").AddComponent<Recorder>(log); }
  engine_testing::Log log = NewLog();
  Recorder* recorder = nullptr;
};

TEST_F(NamedOperations, AKnownNameCallsTheMember) {
  EXPECT_TRUE(recorder->Call("Ping"));
  EXPECT_EQ(log->back(), "r.Ping");
  EXPECT_TRUE(recorder->Type().HasOperation("Pong"));
  EXPECT_EQ(recorder->Type().Name(), "Recorder");
}

TEST_F(NamedOperations, EveryWayOfReachingAnUnknownNameIsAnErrorNotACrash) {
  EXPECT_FALSE(recorder->Call("Explode"));
  recorder->Invoke("Explode", 0.1f);
  platform::Button button;
  EXPECT_FALSE(button.OnClick(*recorder, "Explode"));
  auto clips = std::make_shared<platform::AnimController>("Clips");
  clips->State("Idle", 1.0f).Event("Idle", 0.0f, "Explode");
  recorder->gameObject().AddComponent<platform::Animator>(clips);
  // The first three uses report their errors at once, but the animation event is looked up only
  // when it plays, so the engine has to run.
  Run(0.5f);
  auto errors = TakeErrors();
  // Four and no more: the refused call was not queued, so nothing further is reported when its 0.1
  // seconds are over.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "unknown operation Explode of Recorder");
  EXPECT_EQ(errors[1], "cannot schedule unknown operation Explode of Recorder");
  EXPECT_EQ(errors[2], "button bound to unknown operation Explode of Recorder on r");
  EXPECT_EQ(errors[3], "animation event Explode of state Idle on r: no component has that operation");
  EXPECT_TRUE(TakeErrors().empty()) << "taken once";
}

TEST(NamedOperationsInPlay, OutsideTestsAnUnknownNameIsALoggedWarning) {
  platform::MemorySettings settings;
  platform::LocalDevice device;
  platform::Engine::Config config;
  config.settings = &settings;
  config.device = &device;
  config.strictNames = false;
  // Built after the settings and the device it points to, and so destroyed before them.
  platform::Engine engine(config);
  auto& r = engine.CreateObject("r").AddComponent<Recorder>();
  EXPECT_FALSE(r.Call("Explode"));
  EXPECT_TRUE(engine.Errors().empty());
  ASSERT_EQ(device.LogLines().size(), 1u);
  EXPECT_EQ(device.LogLines()[0], "warning: unknown operation Explode of Recorder");
}

TEST_F(NamedOperations, FieldsReadAndWriteAsTheDriverPrintsThem) {
  const auto* updates = recorder->Type().FindField("updates");
  const auto* countdown = recorder->Type().FindField("countdown");
  ASSERT_NE(updates, nullptr);
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(recorder->Type().FindField("missing"), nullptr);
  // Floats are printed with three decimals, so 10 reads as "10.000" and -0.25 as "-0.250".
  EXPECT_EQ(countdown->read(*recorder), "10.000");
  EXPECT_TRUE(updates->write(*recorder, "7"));
  EXPECT_EQ(recorder->updates, 7);
  // The whole text must be a value of the field's type: "7.5" is no integer, and "1x" has a
  // character left over. "nan" is refused too, though common number parsers accept it.
  EXPECT_FALSE(updates->write(*recorder, "7.5"));
  EXPECT_FALSE(updates->write(*recorder, ""));
  EXPECT_FALSE(countdown->write(*recorder, "nan"));
  EXPECT_FALSE(countdown->write(*recorder, "1x"));
  EXPECT_TRUE(countdown->write(*recorder, "-0.25"));
  EXPECT_EQ(countdown->read(*recorder), "-0.250");
  EXPECT_EQ(recorder->updates, 7) << "a refused write changes nothing";
}

}  // namespace
