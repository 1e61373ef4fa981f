/*
 * Moves the quest between its screens by passing control to the current node's NextStep. A swipe
 * trigger asks the shared QuestTransitionController to show its overlay, and that controller's
 * delayed NextStep hides the overlay and advances the node. Animated steps advance the node
 * directly. The pause menu only toggles its own screen, and its exit goes through LeaveQuest,
 * which relies on a scene load coming before the swipe's delayed step.
 */
#include "quest/quest_screen_flow.h"

#include "core/screen_transition.h"
#include "core/sound_cue_relays.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "quest/node.h"
#include "quest/quest_battle_controller.h"
#include "quest/quest_music_manager.h"

namespace quest {
namespace {

constexpr int kMainMenuScene = 1;
constexpr float kSwipeSeconds = 0.5f;
// Must stay below kSwipeSeconds: the menu loads at 0.4 s, while the swipe would advance the node
// at 0.5 s.
constexpr float kLeaveSeconds = 0.4f;

void AdvanceCurrentNode(const platform::Engine& engine) {
  if (Node* node = CurrentNode(engine)) node->NextStep();
}

}  // namespace

void LeaveQuest(platform::Component& leaving) {
  if (auto* music = QuestMusicManager::instance.get(leaving.engine())) music->StopAllMusic();
  if (auto* swipe = QuestTransitionController::instance.get(leaving.engine())) swipe->ActivateSwipe();
  // Called by name, so the component passed in has to bind a LoadMainMenu operation, as
  // QuestPauseController does.
  leaving.Invoke("LoadMainMenu", kLeaveSeconds);
}

void QuestTransitionController::Awake() { instance.Set(*this); }

void QuestTransitionController::ActivateSwipe() {
  core::PlayScreenTransition(*this, screenSwipe.get(), "NextStep", kSwipeSeconds);
}

void QuestTransitionController::NextStep() {
  // Hidden before the node advances, so a swipe started from within that step is not switched off
  // again here.
  DeactivateSwipe();
  AdvanceCurrentNode(engine());
}

void QuestTransitionController::DeactivateSwipe() { core::SetActiveAll({screenSwipe.get()}, false); }

void QuestTransitionController::Bind(platform::Binder<QuestTransitionController>& b) {
  b.Op("ActivateSwipe", &QuestTransitionController::ActivateSwipe)
      .Op("NextStep", &QuestTransitionController::NextStep)
      .Op("DeactivateSwipe", &QuestTransitionController::DeactivateSwipe);
}

void QuestScreenSwipeTrigger::Update() {
  if (!armed_) return;
  // Disarmed before the swipe starts, which gives one swipe per OnEnable however many frames the
  // step stays up.
  armed_ = false;
  if (auto* swipe = QuestTransitionController::instance.get(engine())) swipe->ActivateSwipe();
}

void QuestScreenSwipe::NextStep() { AdvanceCurrentNode(engine()); }

void QuestUIAnimationController::OnEnable() { core::PlayRandomCue(engine(), core::Cue::kQuestPanel); }

void QuestUIAnimationController::NextStep() { AdvanceCurrentNode(engine()); }

void QuestPauseController::PauseButton() { core::SetActiveAll({pauseScreen.get()}, true); }

void QuestPauseController::ResumeButton() { core::SetActiveAll({pauseScreen.get()}, false); }

void QuestPauseController::ExitButton() { LeaveQuest(*this); }

void QuestPauseController::LoadMainMenu() { engine().LoadScene(kMainMenuScene); }

void QuestPauseController::Bind(platform::Binder<QuestPauseController>& b) {
  b.Op("PauseButton", &QuestPauseController::PauseButton)
      .Op("ResumeButton", &QuestPauseController::ResumeButton)
      .Op("ExitButton", &QuestPauseController::ExitButton)
      .Op("LoadMainMenu", &QuestPauseController::LoadMainMenu);
}

}  // namespace quest
