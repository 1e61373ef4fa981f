/*
 * Checks how an Animator plays the states of an AnimController: clip events, transitions,
 * parameters, hiding, copying and the controller's own validation. A clip event names an
 * operation, which is called on the components of the animator's object; a Recorder there writes
 * the call to a shared log as a line such as fighter.Ping. Tests build the controller first,
 * attach it to an object, step time by frames of a chosen length, then read the log and the
 * current state.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/recorder.h"
#include "support/game_test.h"

namespace {

using engine_testing::Log;
using engine_testing::NewLog;
using engine_testing::Recorder;
using Lines = std::vector<std::string>;

// Notes only the operations the clips call, not the every-frame steps.
Lines Calls(const Log& log) {
  Lines out;
  for (const auto& l : *log) {
    if (l.ends_with(".Ping") || l.ends_with(".Pong")) out.push_back(l);
  }
  return out;
}

class AnimatorTest : public testing_support::GameTest {
 protected:
  platform::Animator& Make(std::shared_ptr<platform::AnimController> c) {
    auto& o = E().CreateObject("fighter");
    // Added before the animator, because attaching a controller reports every event whose
    // operation no component on the object has at that moment.
    recorder = &o.AddComponent<Recorder>(log);
    return o.AddComponent<platform::Animator>(std::move(c));
  }
  Log log = NewLog();
  Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, EventsFireOnceWhenTheClipTimePassesThem) {
  auto c = std::make_shared<platform::AnimController>("Once");
  c->State("Swing", 1.0f).Event("Swing", 0.0f, "Ping").Event("Swing", 0.5f, "Pong").Event("Swing", 1.0f, "Ping");
  auto& anim = Make(c);
  // Frames of 1/8 s land exactly on the event times.
  Frames(1, 0.125f);
  EXPECT_EQ(Calls(log), (Lines{"fighter.Ping"})) << "time 0 fires on entering the state";
  // Three frames in all bring the clip to 0.375 s, still short of Pong at 0.5 s; the fourth lands
  // on it exactly, since 0.125 has an exact binary form.
  Frames(2, 0.125f);
  EXPECT_EQ(Calls(log).size(), 1u);
  Frames(1, 0.125f);
  EXPECT_EQ(Calls(log), (Lines{"fighter.Ping", "fighter.Pong"})) << "an event at the frame's end time fires";
  // Runs well past the 1 s end. The clip does not loop, so the state stays Swing and nothing fires
  // again.
  Frames(10, 0.125f);
  EXPECT_EQ(Calls(log), (Lines{"fighter.Ping", "fighter.Pong", "fighter.Ping"})) << "the end event once";
  EXPECT_EQ(anim.CurrentStateName(), "Swing");
  EXPECT_GE(anim.NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ALongFrameStillFiresEveryEventItSpans) {
  auto c = std::make_shared<platform::AnimController>("Long");
  c->State("Swing", 1.0f).Event("Swing", 0.2f, "Ping").Event("Swing", 0.4f, "Pong");
  Make(c);
  // One 2 s step jumps over both events and the end of the 1 s clip; the events must still fire,
  // in time order.
  Frames(1, 2.0f);
  EXPECT_EQ(Calls(log), (Lines{"fighter.Ping", "fighter.Pong"}));
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsOnEveryPass) {
  auto c = std::make_shared<platform::AnimController>("Loop");
  c->State("Walk", 0.5f, true).Event("Walk", 0.25f, "Ping");
  auto& anim = Make(c);
  // 2 s is four passes of the 0.5 s clip, so four Pings. The event sits mid-clip, which keeps the
  // count clear of rounding at the pass boundaries.
  Run(2.0f, 0.05f);
  EXPECT_EQ(Calls(log).size(), 4u);
  Frames(1, 1.0f);  // one frame over two passes
  EXPECT_EQ(Calls(log).size(), 6u);
  // 3 s in all over a 0.5 s clip gives about 6; the bound of 5.9 leaves room for rounding in the
  // summed frames.
  EXPECT_GT(anim.NormalizedTime(), 5.9f) << "a loop's normalised time keeps growing";
}

TEST_F(AnimatorTest, TransitionsFollowConditionsExitTimesAndAnyState) {
  auto c = std::make_shared<platform::AnimController>("Fighter");
  c->State("Idle", 1.0f, true).State("Clash", 0.6f).State("Dead", 1.0f, true);
  c->Event("Clash", 0.0f, "Ping");
  // When ties a transition to a bool parameter. The last argument is the value it must have, and
  // true is meant when it is left out.
  platform::When(c->Go("Idle", "Clash"), "highDraw");
  platform::When(c->After("Clash", "Idle"), "highDraw", false);
  platform::When(c->AnyGo("Dead"), "dead");
  EXPECT_TRUE(c->Validate().empty());
  auto& anim = Make(c);
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Idle") << "the first state is the default";

  anim.SetBool("highDraw", true);
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Clash") << "Go fires as soon as its conditions hold";
  EXPECT_EQ(Calls(log), (Lines{"fighter.Ping"}));
  anim.SetBool("highDraw", false);
  // Even counting the frame that entered Clash, at most 0.5 s of its 0.6 s has passed here; three
  // more frames go past the end.
  Frames(4, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Clash") << "After waits for the clip's end";
  Frames(3, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Idle");

  anim.SetBool("dead", true);
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Dead");
  // The parameter stays true for the next five frames, so a transition that re-entered Dead would
  // raise this count.
  const auto entered = anim.StatesEntered();
  Frames(5, 0.1f);
  EXPECT_EQ(anim.StatesEntered(), entered) << "an any-state transition does not re-enter its own target";
}

TEST_F(AnimatorTest, OneTransitionAFrame) {
  auto c = std::make_shared<platform::AnimController>("Chain");
  c->State("A", 1.0f).State("B", 1.0f).State("C", 1.0f);
  platform::When(c->Go("A", "B"), "go");
  platform::When(c->Go("B", "C"), "go");
  auto& anim = Make(c);
  // This one flag satisfies both transitions, so without a limit of one per frame the animator
  // would reach C at once.
  anim.SetBool("go", true);
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "B");
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "C");
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatTakesThem) {
  auto c = std::make_shared<platform::AnimController>("Trigger");
  c->State("Idle", 1.0f, true).State("Jump", 0.2f);
  platform::WhenTrigger(c->Go("Idle", "Jump"), "jump");
  c->After("Jump", "Idle");
  auto& anim = Make(c);
  anim.SetTrigger("jump");
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Jump");
  // A trigger reads back as a bool, and taking the transition has already set it to false.
  EXPECT_FALSE(anim.GetBool("jump"));
  // Long enough to finish the 0.2 s Jump and return to Idle, where a trigger still set would start
  // another jump.
  Frames(3, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Idle") << "no second jump from one trigger";
}

TEST_F(AnimatorTest, ParametersPrintAsTheDriverShowsThem) {
  auto c = std::make_shared<platform::AnimController>("Params");
  c->State("Idle", 1.0f);
  auto& anim = Make(c);
  anim.SetBool("timerGo", true);
  anim.SetFloat("speed", 0.5f);
  EXPECT_EQ(anim.FormatParam("timerGo"), "true");
  EXPECT_EQ(anim.FormatParam("speed"), "0.500");
  EXPECT_EQ(anim.FormatParam("missing"), "");
  // Asking for the text of an unknown name, as just done, must not create the parameter.
  EXPECT_FALSE(anim.HasParam("missing"));
  const int index = anim.ParamIndex("timerGo");
  EXPECT_EQ(anim.ParamIndex("timerGo"), index) << "one parameter per name";
  // Setting by index and reading by name reach the same parameter.
  anim.SetBool(index, false);
  EXPECT_FALSE(anim.GetBool("timerGo"));
}

TEST_F(AnimatorTest, AnObjectShownAgainStartsOverFromTheDefaultState) {
  auto c = std::make_shared<platform::AnimController>("Rewind");
  c->State("Intro", 0.2f).State("Idle", 1.0f, true).Event("Intro", 0.0f, "Ping");
  c->After("Intro", "Idle");
  auto& anim = Make(c);
  Run(0.5f, 0.05f);
  EXPECT_EQ(anim.CurrentStateName(), "Idle");
  // Going off and on again with no frame between is enough to rewind. The second Ping shows that
  // Intro was really entered anew.
  anim.gameObject().SetActive(false);
  anim.gameObject().SetActive(true);
  Frames(1, 0.05f);
  EXPECT_EQ(anim.CurrentStateName(), "Intro");
  EXPECT_EQ(Calls(log).size(), 2u);
}

TEST_F(AnimatorTest, AHiddenObjectsClipDoesNotRun) {
  auto c = std::make_shared<platform::AnimController>("Hide");
  c->State("Go", 1.0f).Event("Go", 0.1f, "Ping").Event("Go", 0.2f, "Pong");
  Make(c);
  // Ends at 0.05 s, before the first event at 0.1 s. The 0.5 s spent hidden would have covered
  // both events had the clip kept running.
  Frames(1, 0.05f);
  recorder->gameObject().SetActive(false);
  Frames(5, 0.1f);
  EXPECT_TRUE(Calls(log).empty()) << "a hidden object's clip does not run";
}

TEST_F(AnimatorTest, AnUnknownEventIsReportedOnceWhenTheControllerIsAttached) {
  auto c = std::make_shared<platform::AnimController>("Unknown");
  c->State("Walk", 0.2f, true).Event("Walk", 0.1f, "Explode").Event("Walk", 0.1f, "Ping");
  const std::string error = "animation event Explode of state Walk on fighter: no component has that operation";
  Make(c);
  EXPECT_EQ(TakeErrors(), Lines{error}) << "before any frame, as a button's unknown operation";
  // 1 s is five passes of the 0.2 s clip, giving one Ping each.
  Run(1.0f, 0.05f);
  EXPECT_EQ(Calls(log).size(), 5u) << "the known event still fires on every pass";
  EXPECT_TRUE(TakeErrors().empty()) << "not again on every pass";

  // Without a controller there are no events to check, so nothing is reported until SetController.
  // This object has no Recorder, so Ping is unknown here as well.
  auto& other = E().CreateObject("other").AddComponent<platform::Animator>();
  EXPECT_TRUE(TakeErrors().empty());
  other.SetController(c);
  EXPECT_EQ(TakeErrors(), (Lines{"animation event Explode of state Walk on other: no component has that operation",
                                 "animation event Ping of state Walk on other: no component has that operation"}))
      << "when a controller is attached to an animator already awake";
}

TEST_F(AnimatorTest, ResolvingOnceChangesNothingAPlayerOrTheDriverSees) {
  auto c = std::make_shared<platform::AnimController>("Late");
  c->State("Idle", 1.0f, true).State("Swing", 0.5f).Event("Swing", 0.0f, "Pong");
  platform::WhenTrigger(c->Go("Idle", "Swing"), "swing");
  auto& o = E().CreateObject("late");
  auto& anim = o.AddComponent<platform::Animator>(c);
  EXPECT_FALSE(anim.HasParam("swing")) << "a name only the conditions use is not a parameter until set";
  EXPECT_EQ(anim.FormatParam("swing"), "");
  TakeErrors();  // nothing on the object has Pong yet
  recorder = &o.AddComponent<Recorder>(log);
  anim.SetTrigger("swing");
  Frames(1, 0.1f);
  EXPECT_EQ(anim.CurrentStateName(), "Swing");
  EXPECT_EQ(Calls(log), (Lines{"late.Pong"})) << "a component added after the controller still hears its events";
  EXPECT_EQ(anim.FormatParam("swing"), "false") << "consumed";

  // A copy calls its own object's components, not the original's.
  auto& copy = E().Instantiate(o);
  // Log lines carry the object's name, so the new name tells the copy's Pong from the original's.
  copy.SetName("copy");
  copy.GetComponent<platform::Animator>()->SetTrigger("swing");
  Frames(2, 0.1f);
  EXPECT_EQ(Calls(log), (Lines{"late.Pong", "copy.Pong"}));
}

TEST(AnimControllerValidate, ListsStructuralProblems) {
  platform::AnimController c("Broken");
  c.State("Idle", 1.0f);
  // 2.0 lies outside the 1 s clip. Building accepts this and the unknown names below without
  // complaint; Validate() gathers the problems later.
  c.Event("Idle", 2.0f, "Late");
  c.Event("Nowhere", 0.0f, "Lost");
  c.Go("Idle", "Missing");
  const auto problems = c.Validate();
  // The comparison fixes the order too: unknown states come before the event outside its clip,
  // although Late was added first.
  EXPECT_EQ(problems, (std::vector<std::string>{"Broken: event Lost for unknown state Nowhere",
                                                "Broken: transition between unknown states",
                                                "Broken: event Late outside clip Idle"}));
  EXPECT_EQ(platform::AnimController("Empty").Validate(), (std::vector<std::string>{"Empty: no states"}));
}

}  // namespace
