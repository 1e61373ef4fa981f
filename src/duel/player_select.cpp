#include "duel/player_select.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace duel {

void PlayerSelect::Start() {
  auto* gm = core::GameManager::_instance.get();
  if (!gm) return;
  const struct {
    bool unlocked;
    platform::GameObject* fake;
    platform::GameObject* real;
  } rows[] = {{gm->ibaraUnlocked, fakeIbaraButton.get(), ibaraButton.get()},
              {gm->maiUnlocked, fakeMaiButton.get(), maiButton.get()},
              {gm->nagatomoUnlocked, fakeNagatomoButton.get(), nagatomoButton.get()}};
  for (const auto& r : rows) {
    if (!r.unlocked) continue;
    core::SetActiveAll({r.fake}, false);
    core::SetActiveAll({r.real}, true);
  }
  if (gm->dummyUnlocked) core::SetActiveAll({dummyButton.get()}, true);
}

void PlayerSelect::Choose(int code) {
  if (auto* gm = core::GameManager::_instance.get()) core::SetCharacterFromCode(*gm, code);
  // The Dummy's button stays: it has no look-alike to swap with.
  core::SetActiveAll({fakeIbaraButton.get(), fakeMaiButton.get(), fakeNagatomoButton.get(), ibaraButton.get(),
                      maiButton.get(), nagatomoButton.get(), hitoriButton.get()},
                     false);
  engine().settings().SetInt("resumeP1Character", code);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadAreneScene", loadTime);
}

void PlayerSelect::SelectPlayerHitori() { Choose(1); }
void PlayerSelect::SelectPlayerIbara() { Choose(2); }
void PlayerSelect::SelectPlayerMai() { Choose(3); }
void PlayerSelect::SelectPlayerNagatomo() { Choose(4); }
void PlayerSelect::SelectPlayerDummy() { Choose(5); }

void PlayerSelect::LoadAreneScene() { engine().LoadScene(arenaScene); }

void PlayerSelect::Bind(platform::Binder<PlayerSelect>& b) {
  b.Op("SelectPlayerHitori", &PlayerSelect::SelectPlayerHitori)
      .Op("SelectPlayerIbara", &PlayerSelect::SelectPlayerIbara)
      .Op("SelectPlayerMai", &PlayerSelect::SelectPlayerMai)
      .Op("SelectPlayerNagatomo", &PlayerSelect::SelectPlayerNagatomo)
      .Op("SelectPlayerDummy", &PlayerSelect::SelectPlayerDummy)
      .Op("LoadAreneScene", &PlayerSelect::LoadAreneScene);
  b.Field("arenaScene", &PlayerSelect::arenaScene).Field("loadTime", &PlayerSelect::loadTime);
}

}  // namespace duel
