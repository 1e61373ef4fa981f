#include "online/match_outcome.h"

#include "core/game_manager.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "online/online_transition.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/storage/stored_settings.h"

namespace online {

void RecordOutcome(platform::Component& caller, Online_Timer* timer, Online_Transition* transition) {
  // Not decided yet on this device: the other device's own resolution of a
  // round can differ from player one's until the stream brings player one's.
  if (!timer || timer->matchOver || !timer->Decided()) return;
  timer->matchOver = true;
  const bool playerOne = timer->LocalIsPlayerOne();
  RecordResult(caller, timer->DecidingHealthOfPlayerOne() > 0 ? playerOne : !playerOne, transition);
}

void RecordResult(platform::Component& caller, bool won, Online_Transition* transition) {
  platform::Engine& e = caller.engine();
  auto& settings = e.settings();
  if (auto* gm = core::GameManager::_instance.get(e)) {
    gm->win = won;
    if (won) {
      gm->onlineWinStreak += 1;
      gm->onlineLifetimeWins += 1;
      settings.SetInt("OnlineWinStreak", gm->onlineWinStreak);
      settings.SetInt("LifetimeWins", gm->onlineLifetimeWins);
    } else {
      gm->onlineWinStreak = 0;
      gm->onlineLifetimeLosses += 1;
      settings.SetInt("OnlineWinStreak", gm->onlineWinStreak);
      settings.SetInt("LifetimeLosses", gm->onlineLifetimeLosses);
    }
    // On disk before the service is left: the match counts even if the
    // results screen never shows.
    settings.Save();
  }
  // For a relay that witnesses matches; one that does not ignores it.
  if (auto* service = Service(e); service && service->InRoom()) service->ReportMatchResult(won);
  if (transition) {
    transition->EndMatch();
  } else if (auto* service = Service(e)) {
    service->Disconnect();
  }
}

}  // namespace online
