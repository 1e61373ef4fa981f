#include "duel/player_select.h"

#include "core/game_manager.h"
#include "duel/choice_screen.h"
#include "platform/engine/engine.h"

namespace duel {

void PlayerSelect::Start() {
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  ShowUnlocked({{gm->ibaraUnlocked, fakeIbaraButton.get(), ibaraButton.get()},
                {gm->maiUnlocked, fakeMaiButton.get(), maiButton.get()},
                {gm->nagatomoUnlocked, fakeNagatomoButton.get(), nagatomoButton.get()},
                // The Dummy has no look-alike: its button simply appears.
                {gm->dummyUnlocked, nullptr, dummyButton.get()}});
}

void PlayerSelect::Choose(int code) {
  static constexpr ChoiceSteps kSteps{&core::SetCharacterFromCode, "resumeP1Character", "LoadAreneScene"};
  // The Dummy's button stays: it has no look-alike to swap with.
  ConfirmChoice(*this, kSteps, code,
                {fakeIbaraButton.get(), fakeMaiButton.get(), fakeNagatomoButton.get(), ibaraButton.get(),
                 maiButton.get(), nagatomoButton.get(), hitoriButton.get()},
                screenSwipe.get(), loadTime);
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
