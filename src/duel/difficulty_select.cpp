#include "duel/difficulty_select.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace duel {

void DifficultySelect::Start() {
  auto* gm = core::GameManager::_instance.get();
  if (!gm) return;
  const struct {
    bool unlocked;
    platform::GameObject* fake;
    platform::GameObject* real;
  } rows[] = {{gm->fifthDanUnlocked, fakeMediumButton.get(), mediumButton.get()},
              {gm->tenthDanUnlocked, fakeHardButton.get(), hardButton.get()},
              {gm->lifeOrDeathUnlocked, fakeChaosButton.get(), chaosButton.get()}};
  for (const auto& r : rows) {
    if (!r.unlocked) continue;
    core::SetActiveAll({r.fake}, false);
    core::SetActiveAll({r.real}, true);
  }
}

void DifficultySelect::Choose(int code) {
  if (auto* gm = core::GameManager::_instance.get()) core::SetDifficultyFromCode(*gm, code);
  core::SetActiveAll({fakeMediumButton.get(), fakeHardButton.get(), fakeChaosButton.get(), mediumButton.get(),
                      hardButton.get(), chaosButton.get(), easyButton.get()},
                     false);
  engine().settings().SetInt("resumeDifficulty", code);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadSelectPlayerScene", loadTime);
}

void DifficultySelect::SelectDifficultyEasy() { Choose(1); }
void DifficultySelect::SelectDifficultyIntermediate() { Choose(2); }
void DifficultySelect::SelectDifficultyExpert() { Choose(3); }
void DifficultySelect::SelectDifficultyChaos() { Choose(4); }

void DifficultySelect::LoadSelectPlayerScene() { engine().LoadScene(selectPlayerScene); }

void DifficultySelect::Bind(platform::Binder<DifficultySelect>& b) {
  b.Op("SelectDifficultyEasy", &DifficultySelect::SelectDifficultyEasy)
      .Op("SelectDifficultyIntermediate", &DifficultySelect::SelectDifficultyIntermediate)
      .Op("SelectDifficultyExpert", &DifficultySelect::SelectDifficultyExpert)
      .Op("SelectDifficultyChaos", &DifficultySelect::SelectDifficultyChaos)
      .Op("LoadSelectPlayerScene", &DifficultySelect::LoadSelectPlayerScene);
  b.Field("selectPlayerScene", &DifficultySelect::selectPlayerScene).Field("loadTime", &DifficultySelect::loadTime);
}

}  // namespace duel
