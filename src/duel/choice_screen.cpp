/*
 * Swaps look-alikes for real buttons and carries a pick through from recording it to leaving the
 * screen.
 */
#include "duel/choice_screen.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace duel {

void ShowUnlocked(std::initializer_list<LookAlike> rows) {
  for (const auto& r : rows) {
    // A locked row is not touched, so the scene itself must start with the look-alike shown and
    // the real button hidden.
    if (!r.unlocked) continue;
    core::SetActiveAll({r.fake}, false);
    core::SetActiveAll({r.real}, true);
  }
}

void ConfirmChoice(platform::Component& screen, const ChoiceSteps& steps, int code,
                   std::initializer_list<platform::GameObject*> hide, platform::GameObject* screenSwipe,
                   float loadTime) {
  // Without a game manager the pick goes unrecorded, but the screen is still left.
  if (auto* gm = core::GameManager::_instance.get(screen.engine())) steps.record(*gm, code);
  core::SetActiveAll(hide, false);
  if (steps.resumeKey) screen.engine().settings().SetInt(steps.resumeKey, code);
  core::PlayScreenTransition(screen, screenSwipe, steps.loadOp, loadTime);
}

}  // namespace duel
