/*
 * Shows one of five character objects according to the selection flags in the game-state record.
 */
#include "duel/player_one_select.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/game_object.h"

namespace duel {

void PlayerOneSelect::Start() {
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  platform::GameObject* all[5] = {hitori.get(), ibara.get(), mai.get(), nagatomo.get(), dummy.get()};
  const bool chosen[5] = {gm->selectedHitori, gm->selectedIbara, gm->selectedMai, gm->selectedNagatomo,
                          gm->selectedDummy};
  // With no flag set the objects stay as the scene has them; if several were set, the last would
  // win.
  for (int i = 0; i < 5; ++i) {
    if (!chosen[i]) continue;
    for (int j = 0; j < 5; ++j) core::SetActiveAll({all[j]}, i == j);
  }
}

}  // namespace duel
