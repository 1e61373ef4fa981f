/*
 * Fixes the order of work inside one engine frame and the rules that follow from it: when
 * scheduled calls, routines, clip events, triggers, removals and scene loads happen, and what
 * freezing time, hiding or destroying an object does to them. Small components and routines push
 * lines into a log, the tests move the engine on with Frames or Run, and the log is then compared
 * with what was expected. The scene tests at the end build on the same fixture but write to one
 * log shared by the scene builders, which must be emptied before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/scene_catalog.h"
#include "platform/outside_service.h"
#include "platform/physics/collider2d.h"
#include "recorder.h"
#include "support/game_test.h"

namespace {

using engine_testing::Log;
using engine_testing::NewLog;
using engine_testing::Recorder;
using Lines = std::vector<std::string>;

// The log is taken by value because the routine outlives the call that started it: its coroutine
// frame keeps its own copy, where a reference could dangle after the first wait.
platform::Routine WaitThenNote(Log log, float seconds) {
  log->push_back("routine.begin");
  co_await platform::Seconds{seconds};
  log->push_back("routine.end");
}

// Has no end of its own and runs until it is stopped. The number in each line counts steps from 0,
// so "routine.2" means two frames have stepped it since its start.
platform::Routine NoteEveryFrame(Log log) {
  for (int i = 0;; ++i) {
    log->push_back("routine." + std::to_string(i));
    co_await platform::NextFrame{};
  }
}

bool Contains(const Log& log, const std::string& line) {
  return std::find(log->begin(), log->end(), line) != log->end();
}

// Destroys its victim from its Update.
struct Killer : platform::Behaviour<Killer> {
  static constexpr const char* kTypeName = "FrameContractKiller";
  platform::Ref<platform::GameObject> victim;
  // Once the victim is removed the reference reads empty, so later frames do nothing.
  void Update() override {
    if (auto* v = victim.get()) engine().Destroy(*v);
  }
};

class FrameContract : public testing_support::GameTest {
 protected:
  Log log = NewLog();
};

TEST_F(FrameContract, ACallScheduledAfterZeroFromStartRunsAfterEveryUpdateOfThatFrame) {
  auto& first = E().CreateObject("first").AddComponent<Recorder>(log);
  // Start schedules the call itself, which puts a due call in the queue before any Update of the
  // frame has run.
  first.invokeInStart = "Ping";
  E().CreateObject("second").AddComponent<Recorder>(log);
  log->clear();
  Frames(1);
  // Ping comes after the Update of the second object too, so scheduled calls form a step of their
  // own and do not follow their component's Update.
  EXPECT_EQ(*log, (Lines{"first.Start", "second.Start", "first.Update", "second.Update", "first.Ping"}));
  Frames(1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "first.Ping"), 1) << "runs once";
}

TEST_F(FrameContract, ScheduledCallsRunInDueOrderOnScaledTime) {
  auto& r = E().CreateObject("r").AddComponent<Recorder>(log);
  Frames(1);
  log->clear();
  // The later call is scheduled first, so the expected order can come only from the due times.
  r.Invoke("Pong", 0.5f);
  r.Invoke("Ping", 0.25f);
  // Steps of 0.01 stop at 0.24, just short of Ping at 0.25. The next 0.3 brings the clock to about
  // 0.54, past Pong at 0.5.
  Run(0.24f, 0.01f);
  EXPECT_FALSE(Contains(log, "r.Ping"));
  Run(0.3f, 0.01f);
  Lines calls;
  for (const auto& l : *log) {
    if (l != "r.Update") calls.push_back(l);
  }
  EXPECT_EQ(calls, (Lines{"r.Ping", "r.Pong"}));
}

// Cancels another component's scheduled calls from one of its own.
struct Canceller : platform::Behaviour<Canceller> {
  static constexpr const char* kTypeName = "FrameContractCanceller";
  platform::Ref<Recorder> other;
  void CancelOther() {
    if (auto* o = other.get()) o->CancelInvoke();
  }
  // Invoke finds its target by name, so the method must be bound here before it can be scheduled.
  static void Bind(platform::Binder<Canceller>& b) { b.Op("CancelOther", &Canceller::CancelOther); }
};

TEST_F(FrameContract, ACancelledCallDoesNotRunEvenWhenDueInTheSameStep) {
  auto& canceller = E().CreateObject("canceller").AddComponent<Canceller>();
  auto& r = E().CreateObject("r").AddComponent<Recorder>(log);
  canceller.other = &r;
  Frames(1);
  // Scheduled before Ping and due at the same time, so it runs first. Ping is already due by then,
  // and the cancel must still stop it.
  canceller.Invoke("CancelOther", 0.1f);
  r.Invoke("Ping", 0.1f);  // due in the same frame, after the cancel
  r.Invoke("Pong", 0.5f);
  Run(1.0f);
  EXPECT_FALSE(Contains(log, "r.Ping"));
  EXPECT_FALSE(Contains(log, "r.Pong"));
  // A cancel drops the calls waiting at that moment and leaves the component free to schedule
  // more.
  r.Invoke("Ping", 0.1f);
  Run(0.2f);
  EXPECT_TRUE(Contains(log, "r.Ping")) << "new calls after the cancel run";
}

TEST_F(FrameContract, TimeScaleZeroFreezesTimedWorkButNotUpdate) {
  auto& o = E().CreateObject("r");
  auto& r = o.AddComponent<Recorder>(log);
  auto clips = std::make_shared<platform::AnimController>("Freeze");
  clips->State("Idle", 1.0f).State("Moved", 1.0f);
  clips->Event("Idle", 0.5f, "Pong");
  // Gives the animator two things it could do while time is frozen: play the event at 0.5 of Idle,
  // or leave Idle once "go" is set.
  platform::When(clips->Go("Idle", "Moved"), "go");
  auto& anim = o.AddComponent<platform::Animator>(clips);
  Frames(1);
  r.Invoke("Ping", 0.2f);
  r.StartCoroutine(WaitThenNote(log, 0.2f));
  const float countdownBefore = r.countdown;
  const double timeBefore = E().time();
  const float stateTimeBefore = anim.StateTime();
  const int updatesBefore = r.updates;

  // Everything compared below was measured after one normal frame, so the freeze must hold values
  // already in motion and not just starting values.
  E().SetTimeScale(0);
  anim.SetBool("go", true);
  Run(2.0f);
  // Run counts unscaled time: 2 seconds at 60 frames a second are 120 updates, although the game
  // clock has not moved.
  EXPECT_EQ(r.updates, updatesBefore + 120) << "every-frame steps keep running";
  EXPECT_FLOAT_EQ(r.countdown, countdownBefore);
  EXPECT_EQ(E().time(), timeBefore);
  EXPECT_FLOAT_EQ(E().unscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_EQ(E().deltaTime(), 0.0f);
  EXPECT_FALSE(Contains(log, "r.Ping")) << "scheduled call held";
  EXPECT_FALSE(Contains(log, "routine.end")) << "routine wait held";
  EXPECT_FALSE(Contains(log, "r.Pong")) << "clip event held";
  EXPECT_FLOAT_EQ(anim.StateTime(), stateTimeBefore);
  EXPECT_EQ(anim.CurrentStateName(), "Idle") << "no transition while frozen";

  // "go" is cleared before time moves again. Left set, it would let the animator leave Idle before
  // reaching the event at 0.5, and Pong would not come.
  anim.SetBool("go", false);
  E().SetTimeScale(1);
  // 0.6 seconds pass both waits of 0.2 and the clip event at 0.5, and take more than 0.5 off the
  // countdown.
  Run(0.6f);
  EXPECT_TRUE(Contains(log, "r.Ping"));
  EXPECT_TRUE(Contains(log, "routine.end"));
  EXPECT_TRUE(Contains(log, "r.Pong"));
  EXPECT_LT(r.countdown, countdownBefore - 0.5f);
}

TEST_F(FrameContract, ACallWithNoDelayWaitsWhileTimeIsFrozen) {
  auto& r = E().CreateObject("r").AddComponent<Recorder>(log);
  Frames(1);
  E().SetTimeScale(0);
  // A delay of 0 makes the call due at the current time, yet 30 frames pass without it: the time
  // scale has to be above zero before it runs.
  r.Invoke("Ping", 0);
  Frames(30);
  EXPECT_FALSE(Contains(log, "r.Ping")) << "a pause holds even a call asked for at once";
  E().SetTimeScale(1);
  Frames(1);
  EXPECT_TRUE(Contains(log, "r.Ping"));
}

TEST_F(FrameContract, NextFrameRoutinesStepOncePerFrameAndStopWithTheirObject) {
  auto& o = E().CreateObject("r");
  auto& r = o.AddComponent<Recorder>(log);
  Frames(1);
  log->clear();
  auto handle = r.StartCoroutine(NoteEveryFrame(log));
  EXPECT_EQ(*log, (Lines{"routine.0"})) << "runs at once up to its first wait";
  // Two frames add "routine.1" and "routine.2", so the next line, if the routine still lived,
  // would be "routine.3".
  Frames(2);
  EXPECT_TRUE(Contains(log, "routine.2"));
  EXPECT_TRUE(handle.Running());

  o.SetActive(false);
  Frames(1);
  // Hiding the object ends the routine for good; it is not paused, and showing the object again
  // does not resume it.
  EXPECT_FALSE(handle.Running());
  o.SetActive(true);
  Frames(3);
  EXPECT_FALSE(Contains(log, "routine.3")) << "a stopped routine does not come back";
}

TEST_F(FrameContract, RoutinesStopWhenTheirObjectIsDestroyedOrStopped) {
  auto& a = E().CreateObject("a").AddComponent<Recorder>(log);
  auto& b = E().CreateObject("b").AddComponent<Recorder>(log);
  Frames(1);
  auto onA = a.StartCoroutine(WaitThenNote(log, 0.1f));
  auto onB = b.StartCoroutine(NoteEveryFrame(log));
  // Stops one routine through its object and the other through its handle. Both have already
  // written their first line, so "routine.end" and "routine.1" are what they would write next.
  E().Destroy(a.gameObject());
  onB.Stop();
  log->clear();
  Run(0.5f);
  EXPECT_FALSE(onA.Running());
  EXPECT_FALSE(onB.Running());
  EXPECT_FALSE(Contains(log, "routine.end"));
  EXPECT_FALSE(Contains(log, "routine.1"));
}

TEST_F(FrameContract, ARoutineStopsEvenIfItsObjectIsShownAgainInTheSameFrame) {
  auto& o = E().CreateObject("r");
  auto& r = o.AddComponent<Recorder>(log);
  Frames(1);
  auto waiting = r.StartCoroutine(WaitThenNote(log, 0.2f));
  auto stepping = r.StartCoroutine(NoteEveryFrame(log));
  // Hidden and shown again before the routines' step, as restarting a panel does.
  o.SetActive(false);
  o.SetActive(true);
  // Checked with no frame in between: the routines must end inside SetActive(false) itself. If the
  // engine looked only at its routine step, it would find the object active again and carry on.
  EXPECT_FALSE(waiting.Running());
  EXPECT_FALSE(stepping.Running());
  Run(0.5f);
  EXPECT_FALSE(Contains(log, "routine.end"));
  EXPECT_FALSE(Contains(log, "routine.1"));
}

// Starts a routine that notes every frame's step, from one place in the frame.
struct Starter : platform::Behaviour<Starter> {
  static constexpr const char* kTypeName = "FrameContractStarter";
  enum class From { kStart, kUpdate, kScheduledCall } from = From::kUpdate;
  Log log;
  bool started = false;
  void Start() override {
    if (from == From::kStart) Begin();
    // Even with a delay of 0 this does not call Begin from Start; it moves the beginning to the
    // scheduled calls, after the updates.
    if (from == From::kScheduledCall) Invoke("Begin", 0);
  }
  void Update() override {
    // Without the flag each Update would start another routine, and the count of one step a frame
    // would be lost.
    if (from == From::kUpdate && !started) Begin();
  }
  void Begin() {
    started = true;
    StartCoroutine(NoteEveryFrame(log));
  }
  static void Bind(platform::Binder<Starter>& b) { b.Op("Begin", &Starter::Begin); }
};

TEST_F(FrameContract, ARoutineStartedDuringAFrameTakesItsFirstStepOnTheNextFrame) {
  const struct {
    Starter::From from;
    const char* name;
  } cases[] = {{Starter::From::kStart, "Start"},
               {Starter::From::kUpdate, "Update"},
               {Starter::From::kScheduledCall, "a scheduled call"}};
  for (const auto& c : cases) {
    // Each case writes to a log of its own, so its size counts the steps of one routine only.
    Log steps = NewLog();
    auto& starter = E().CreateObject(c.name).AddComponent<Starter>();
    starter.from = c.from;
    starter.log = steps;
    Frames(1);
    // All three starting places come before the routine step of the same frame, so without this
    // rule a new routine would write "routine.0" and "routine.1" in its first frame.
    EXPECT_EQ(*steps, (Lines{"routine.0"})) << "started from " << c.name << ": no step in the frame it began";
    for (int frame = 1; frame <= 3; ++frame) {
      Frames(1);
      // The line written at the start plus one for each later frame: after 3 more frames there are
      // 4.
      EXPECT_EQ(steps->size(), static_cast<std::size_t>(frame + 1)) << "one step a frame, started from " << c.name;
    }
    E().Destroy(starter.gameObject());
    // Lets the removal happen, so the old starter is gone before the next case.
    Frames(1);
  }
}

TEST_F(FrameContract, ARoutineOfAnObjectDestroyedEarlierInTheFrameTakesNoStep) {
  // Created before the victim, and so updated before it: the victim is destroyed while the routine
  // step of that frame is still to come.
  auto& killer = E().CreateObject("killer").AddComponent<Killer>();
  auto& victim = E().CreateObject("victim");
  auto& onVictim = victim.AddComponent<Recorder>(log);
  auto& onChild = E().CreateObject("child", &victim).AddComponent<Recorder>(log);
  Frames(1);
  Log victimSteps = NewLog(), childSteps = NewLog();
  auto a = onVictim.StartCoroutine(NoteEveryFrame(victimSteps));
  auto b = onChild.StartCoroutine(NoteEveryFrame(childSteps));
  Frames(1);
  // One line from the start and one from the frame. Both routines are known to be stepping before
  // the victim is named.
  ASSERT_EQ(victimSteps->size(), 2u);
  killer.victim = &victim;  // its Update, earlier in scene order, destroys the victim
  Frames(1);
  EXPECT_EQ(victimSteps->size(), 2u) << "no step after its object was destroyed in the same frame";
  EXPECT_EQ(childSteps->size(), 2u) << "nor for a child of the destroyed object";
  EXPECT_FALSE(a.Running() || b.Running());
}

TEST_F(FrameContract, AnInactiveComponentCannotStartARoutine) {
  auto& o = E().CreateObject("r");
  auto& r = o.AddComponent<Recorder>(log);
  o.SetActive(false);
  auto handle = r.StartCoroutine(NoteEveryFrame(log));
  // The caller still gets a handle, but one that is not running, and the body does not run even as
  // far as its first wait.
  EXPECT_FALSE(handle.Running());
  EXPECT_FALSE(Contains(log, "routine.0"));
}

TEST_F(FrameContract, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& killer = E().CreateObject("killer").AddComponent<Killer>();
  auto& victim = E().CreateObject("victim");
  auto& child = E().CreateObject("child", &victim);
  auto& recorder = child.AddComponent<Recorder>(log);
  // Due in the coming frame, so only the destruction of the parent can keep it from running.
  recorder.Invoke("Ping", 0);
  killer.victim = &victim;
  // The plain references above must not be used after the frame, when their objects are gone.
  // These ones can still be asked, and tell that the object no longer exists.
  platform::Ref<platform::GameObject> victimRef(victim), childRef(child);
  platform::Ref<Recorder> recorderRef(recorder);
  log->clear();
  Frames(1);
  EXPECT_FALSE(Contains(log, "child.Update")) << "a destroyed object takes no part in the rest of the frame";
  EXPECT_FALSE(Contains(log, "child.Ping")) << "nor do its scheduled calls";
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef) << "a stale reference reads empty";
  EXPECT_EQ(E().Find("victim", true), nullptr);
}

// ---- scene loads

// A persistent singleton in the same form as the game's: the first one keeps
// itself across loads, a later copy destroys its own object.
class TestSingleton : public platform::Behaviour<TestSingleton> {
 public:
  static constexpr const char* kTypeName = "TestSingleton";
  static inline platform::PerEngine<TestSingleton> instance;
  void Awake() override {
    // Claim fails when this engine already has a holder. The early return matters: going on would
    // mark the surplus copy to be kept across loads as well.
    if (!instance.Claim(*this)) {
      engine().Destroy(gameObject());
      return;
    }
    engine().DontDestroyOnLoad(gameObject());
  }
};

Log sceneLog = NewLog();

// Both builders make a "keeper", so loading the second scene after the first always brings a
// second copy of the singleton. It writes nothing to the log.
void BuildFirst(platform::Engine& e) {
  e.CreateObject("keeper").AddComponent<TestSingleton>();
  e.CreateObject("firstObject").AddComponent<Recorder>(sceneLog);
}

void BuildSecond(platform::Engine& e) {
  e.CreateObject("keeper").AddComponent<TestSingleton>();
  e.CreateObject("secondObject").AddComponent<Recorder>(sceneLog);
}

// Registration runs while the program's globals are set up, before any test can ask for the scene
// by name. The results are kept so that SetUp can check them.
const bool kFirst = platform::SceneCatalog::Register("EngineTestFirst", &BuildFirst);
const bool kSecond = platform::SceneCatalog::Register("EngineTestSecond", &BuildSecond);

// Asks for the second scene from its Start, before any Update of the frame.
class Loader : public platform::Behaviour<Loader> {
 public:
  static constexpr const char* kTypeName = "EngineTestLoader";
  void Start() override { engine().LoadScene("EngineTestSecond"); }
};

class SceneLoads : public FrameContract {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kFirst && kSecond);
    // Emptied before the load and not after it, because the first scene's Awake and OnEnable lines
    // are part of what a test checks.
    sceneLog->clear();
    Load("EngineTestFirst");
  }
};

TEST_F(SceneLoads, ABuiltSceneWakesInSceneOrderAndStartsOnTheFirstFrame) {
  // Loading builds and wakes the objects at once, before any frame; Start is left to the first
  // frame.
  EXPECT_EQ(*sceneLog, (Lines{"firstObject.Awake", "firstObject.OnEnable"}));
  EXPECT_EQ(E().CurrentSceneName(), "EngineTestFirst");
  Frames(1);
  EXPECT_EQ(sceneLog->back(), "firstObject.Update");
}

TEST_F(SceneLoads, ALoadTakesEffectAtTheEndOfTheFrame) {
  auto* firstObject = E().Find("firstObject");
  ASSERT_NE(firstObject, nullptr);
  // Made after firstObject, so its Start asks for the new scene when firstObject has started but
  // nothing has been updated yet.
  E().CreateObject("loader").AddComponent<Loader>();
  firstObject->GetComponent<Recorder>()->Invoke("Ping", 0);
  platform::Ref<platform::GameObject> before(firstObject);
  sceneLog->clear();
  Frames(1);
  // The new scene is awake by the end of this frame but has no Start line, since its first frame
  // is the next one.
  EXPECT_EQ(*sceneLog, (Lines{"firstObject.Start", "firstObject.Update", "firstObject.Ping", "secondObject.Awake",
                              "secondObject.OnEnable"}))
      << "the rest of the frame runs in the old scene";
  EXPECT_EQ(E().CurrentSceneName(), "EngineTestSecond");
  EXPECT_FALSE(before) << "the old scene's objects are gone";
  EXPECT_EQ(E().Find("loader", true), nullptr);
  EXPECT_FALSE(E().PendingSceneLoad().has_value());
  Frames(1);
  EXPECT_EQ(sceneLog->back(), "secondObject.Update");
}

// The pieces of one frame, each noting when it runs.
class NotingService : public platform::OutsideService {
 public:
  explicit NotingService(Log log) : log_(std::move(log)) {}
  void Poll() override { log_->push_back("service.Poll"); }

 private:
  Log log_;
};

class TriggerNote : public platform::Behaviour<TriggerNote> {
 public:
  static constexpr const char* kTypeName = "FrameContractTriggerNote";
  explicit TriggerNote(Log log = NewLog()) : log_(std::move(log)) {}
  void OnTriggerEnter2D(platform::Collider2D&) override { log_->push_back(gameObject().name() + ".OnTriggerEnter2D"); }

 private:
  Log log_;
};

class Doomed : public platform::Behaviour<Doomed> {
 public:
  static constexpr const char* kTypeName = "FrameContractDoomed";
  explicit Doomed(Log log = NewLog()) : log_(std::move(log)) {}
  // The line is written when the component is really freed, which may be long after Destroy was
  // called.
  ~Doomed() override { log_->push_back("doomed.removed"); }

 private:
  Log log_;
};

TEST_F(SceneLoads, OneFrameRunsItsStepsInTheContractsOrder) {
  NotingService service(sceneLog);
  E().AddPolledService(&service);
  auto& a = E().CreateObject("a");
  auto& r = a.AddComponent<Recorder>(sceneLog);
  auto clips = std::make_shared<platform::AnimController>("Order");
  clips->State("Idle", 1.0f).Event("Idle", 0.0f, "Pong");
  a.AddComponent<platform::Animator>(clips);
  // Two equal circles, neither of them moved, overlap from the start, so the first physics step
  // has a contact to report.
  a.AddComponent<platform::Collider2D>(platform::Collider2D::Circle(1));
  a.AddComponent<TriggerNote>(sceneLog);
  E().CreateObject("b").AddComponent<platform::Collider2D>(platform::Collider2D::Circle(1));
  auto& doomed = E().CreateObject("doomed");
  doomed.AddComponent<Doomed>(sceneLog);
  E().CreateObject("loader").AddComponent<Loader>();
  // Its first line is written here and cleared below, which is why the frame itself shows
  // "routine.1".
  r.StartCoroutine(NoteEveryFrame(sceneLog));
  r.Invoke("Ping", 0);
  // Asked for before the frame begins, yet the component is freed only near the end of it, just
  // before the scene load.
  E().Destroy(doomed);
  sceneLog->clear();

  Frames(1);
  const Lines want = {"service.Poll",  // outside services first
                      "firstObject.Start",
                      "a.Start",
                      "firstObject.Update",
                      "a.Update",
                      "a.Ping",     // scheduled calls
                      "routine.1",  // routines
                      "a.Pong",     // clip events
                      "a.OnTriggerEnter2D",
                      "doomed.removed",  // removal
                      "secondObject.Awake",
                      "secondObject.OnEnable"};  // the scene load
  // The whole list is compared, so a step that moves, repeats or writes something extra fails the
  // test. The objects "b" and "loader" have nothing that writes.
  EXPECT_EQ(*sceneLog, want);
  // The service is a local of this test while the engine belongs to the fixture and outlives it,
  // so the engine must let go of the pointer here.
  E().RemovePolledService(&service);
}

TEST_F(SceneLoads, APersistentSingletonsSecondCopyRemovesItself) {
  // Held as a reference that empties itself, so the check after the load does not rest on a plain
  // pointer to an object that may be gone.
  platform::Ref<TestSingleton> first = TestSingleton::instance.get(E());
  ASSERT_TRUE(first);
  E().LoadScene("EngineTestSecond");
  Frames(1);
  EXPECT_EQ(TestSingleton::instance.get(E()), first.get()) << "the first one lives on";
  int keepers = 0;
  // The comparison adds 1 for each object named "keeper". By the end of the frame the copy has
  // been both built and removed.
  E().ForEachObject([&](platform::GameObject& o) { keepers += o.name() == "keeper"; }, true);
  EXPECT_EQ(keepers, 1) << "the copy built by the second scene is gone by the end of the frame";
  EXPECT_NE(E().Find("secondObject"), nullptr);
}

TEST_F(SceneLoads, AnUnknownSceneIsAnErrorAndNothingChanges) {
  E().LoadScene("NoSuchScene");
  // A scene can be asked for by name or by position. Both requests are made before the frame, and
  // each leaves its own error.
  E().LoadScene(9999);
  Frames(1);
  auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "no scene named NoSuchScene");
  EXPECT_EQ(errors[1], "no scene at position 9999");
  EXPECT_EQ(E().CurrentSceneName(), "EngineTestFirst");
  EXPECT_NE(E().Find("firstObject"), nullptr);
}

}  // namespace
