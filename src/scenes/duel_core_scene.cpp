// "DuelCore": the round clock and two flag-set fighters with plain exchange
// clips, and nothing else. Engine tests and the headless benchmark use it;
// it is not part of the ordered scene list.
#include <memory>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/scene_catalog.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// Unlike the dojo's fighters, these have one clip of each kind for all heights, so the height
// shows only in the flags that start a clip and in the operations called at its end. The argument
// changes nothing but the controller's name; both fighters get the same graph.
std::shared_ptr<platform::AnimController> CoreFighterClips(bool player) {
  using platform::When;
  auto c = std::make_shared<platform::AnimController>(player ? "CoreP1" : "CoreP2");
  c->State("Intro", 2.0f).State("Idle", 1.0f, true).State("Clash", 1.2f).State("Strike", 1.2f).State("Hit", 1.2f);
  c->State("Die", 1.5f).State("Dead", 1.0f, true).State("Finish", 1.5f).State("Victory", 1.0f, true);
  c->Event("Intro", 2.0f, "EndIntroAnimation");
  // The end of the clip is not enough to leave Intro: the intro flag must also be down.
  // EndIntroAnimation fires at 2.0 seconds, the clip's full length, just as this edge comes due.
  When(c->After("Intro", "Idle"), duel::kIntroParam, false);
  c->Event("Clash", 0.3f, "SFXSwordClash").Event("Clash", 1.2f, "ResetAttacks");
  c->Event("Strike", 0.3f, "SFXSwordSwoosh")
      .Event("Strike", 0.6f, "UpdateHealthUI")
      .Event("Strike", 1.2f, "ResetAttacks");
  c->Event("Hit", 0.3f, "SFXHitBody").Event("Hit", 1.2f, "ResetAttacks");
  c->Event("Die", 0.8f, "SFXBodyFall");
  // The shared clip can't tell which height was fatal, so it calls the dead operation of every
  // height, one after another at 1.5 seconds. Finish does the same with the win operations.
  for (duel::Height h : duel::kHeights) c->Event("Die", 1.5f, duel::WordsOf(h).deadOp);
  c->Event("Finish", 0.6f, "UpdateHealthUI");
  for (duel::Height h : duel::kHeights) c->Event("Finish", 1.5f, duel::WordsOf(h).winOp);
  for (duel::Height h : duel::kHeights) {
    using duel::FlagKind;
    // Each height gets an edge of its own, so any one of its flags is enough to start the clip;
    // conditions gathered on a single edge would have to hold together.
    When(c->Go("Idle", "Clash"), duel::FlagName(FlagKind::kDraw, h));
    When(c->Go("Idle", "Strike"), duel::FlagName(FlagKind::kAttack, h));
    When(c->Go("Idle", "Hit"), duel::FlagName(FlagKind::kHit, h));
    When(c->Go("Idle", "Die"), duel::FlagName(FlagKind::kHitDie, h));
    When(c->Go("Idle", "Finish"), duel::FlagName(FlagKind::kAttackWin, h));
  }
  for (const char* s : {"Clash", "Strike", "Hit"}) c->After(s, "Idle");
  c->After("Die", "Dead");
  c->After("Finish", "Victory");
  return c;
}

// The clock is built first because the hit-point markers are stored in its fields and both
// fighters keep a pointer to it.
void BuildDuelCore(platform::Engine& e) {
  Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
  core::PlaceAudioManager(e);

  auto& clock = Place(e, "Timer", nullptr, 640, 80);
  auto& timer = clock.AddComponent<duel::Timer>();
  auto clockClips = std::make_shared<platform::AnimController>("CoreClock");
  clockClips->State("Show", 1.0f, true);
  timer.anim = &Animate(clock, clockClips);

  const char* markers[6] = {"PlayerOneHP01", "PlayerOneHP02", "PlayerOneHP03",
                            "PlayerTwoHP01", "PlayerTwoHP02", "PlayerTwoHP03"};
  // Matched to the marker names by index, so the two arrays must keep the same order. The loop
  // puts the first three at x 80, 130 and 180, and the others at 1100, 1150 and 1200.
  platform::Ref<platform::GameObject>* slots[6] = {&timer.PlayerOneHP01, &timer.PlayerOneHP02, &timer.PlayerOneHP03,
                                                   &timer.PlayerTwoHP01, &timer.PlayerTwoHP02, &timer.PlayerTwoHP03};
  for (int i = 0; i < 6; ++i) {
    *slots[i] = &Panel(e, markers[i], nullptr, "marker.hp", i < 3 ? 80.f + 50 * i : 1100.f + 50 * (i - 3), 60, 40, 40);
  }

  auto& one = Place(e, "PlayerOne", nullptr, 420, 460);
  auto& p1 = one.AddComponent<duel::PlayerOneController>();
  p1.anim = &Animate(one, CoreFighterClips(true));
  p1.timer = &timer;

  auto& two = Place(e, "PlayerTwo", nullptr, 860, 460);
  auto& p2 = two.AddComponent<duel::PlayerTwoController>();
  p2.anim = &Animate(two, CoreFighterClips(false));
  p2.timer = &timer;
}

const bool kRegistered = platform::SceneCatalog::Register("DuelCore", &BuildDuelCore);

}  // namespace
}  // namespace scenes
