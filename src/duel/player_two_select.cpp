/*
 * Settles which computer opponent appears when the component starts. A stored code from an
 * interrupted match wins; otherwise the win count and unlock flags of the game manager lead to a
 * scheduled draw or to a boss shown at once. Fresh choices pass through Choose, which shows one
 * fighter and stores its code, so a later Start can repeat it.
 */
#include "duel/player_two_select.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace duel {

void PlayerTwoSelect::Start() {
  auto& settings = engine().settings();
  // A resumed match meets the same opponent; the boss flag is left alone.
  if (int stored = settings.GetInt("resumeP2Character"); stored > 0) {
    // Codes above 4, such as the 5 stored for the dummy, show nobody here, yet still end the
    // choice.
    if (stored <= 4) Show(stored);
    return;
  }
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  const int w = gm->wins;
  if (!gm->ibaraUnlocked && w <= 1) P2SelectHitori();
  if (gm->ibaraUnlocked && !gm->maiUnlocked && w <= 1) ScheduleAmong(2);
  if (gm->maiUnlocked && !gm->nagatomoUnlocked && w <= 1) ScheduleAmong(3);
  if (gm->nagatomoUnlocked && w <= 1) ScheduleAmong(4);
  if (core::IsShikatsuRun(engine()) && w >= 2) ScheduleAmong(4);
  // The third match of a run is against the difficulty's boss.
  if (!gm->bossFight && gm->easy && w == 2) {
    P2SelectIbara();
    gm->bossFight = true;
  }
  if (!gm->bossFight && gm->medium && w == 2) {
    P2SelectMai();
    gm->bossFight = true;
  }
  if (!gm->bossFight && gm->hard && w == 2) {
    P2SelectNagatomo();
    gm->bossFight = true;
  }
}

void PlayerTwoSelect::ScheduleAmong(int count) {
  // Invoke finds the operation by its text, so the entries of p2Characters must match names
  // registered in Bind.
  Invoke(p2Characters[static_cast<std::size_t>(engine().random().Range(0, count - 1))], 0);
}

void PlayerTwoSelect::Show(int code) {
  platform::GameObject* all[5] = {p2Hitori.get(), p2Ibara.get(), p2Mai.get(), p2Nagatomo.get(), p2Dummy.get()};
  // Code 2 activates index 1 and hides the other four; a code outside 1 to 5 hides all five.
  for (int i = 0; i < 5; ++i) core::SetActiveAll({all[i]}, i == code - 1);
}

void PlayerTwoSelect::Choose(int code) {
  Show(code);
  engine().settings().SetInt("resumeP2Character", code);
}

void PlayerTwoSelect::P2SelectHitori() { Choose(1); }
void PlayerTwoSelect::P2SelectIbara() { Choose(2); }
void PlayerTwoSelect::P2SelectMai() { Choose(3); }
void PlayerTwoSelect::P2SelectNagatomo() { Choose(4); }
void PlayerTwoSelect::P2SelectDummy() { Choose(5); }

void PlayerTwoSelect::Bind(platform::Binder<PlayerTwoSelect>& b) {
  b.Op("P2SelectHitori", &PlayerTwoSelect::P2SelectHitori)
      .Op("P2SelectIbara", &PlayerTwoSelect::P2SelectIbara)
      .Op("P2SelectMai", &PlayerTwoSelect::P2SelectMai)
      .Op("P2SelectNagatomo", &PlayerTwoSelect::P2SelectNagatomo)
      .Op("P2SelectDummy", &PlayerTwoSelect::P2SelectDummy);
}

}  // namespace duel
