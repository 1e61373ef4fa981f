/*
 * Fills the results screen from the game manager's record, then hands over to the inherited
 * backend login flow. The login reply sends the three statistics and asks for the rating, once at
 * once and again after a delay. Both ways out pass through Leave, which hides the controls and
 * gives the screen transition the name of a loading operation, so that name has to match one
 * registered in Bind.
 */
#include "online/online_match_results_controller.h"

#include "ads/online_match_results_ad_controller.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "online/online_service.h"
#include "online/own_rating.h"
#include "platform/backend/backend_service.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/ui/text_label.h"

namespace online {

const leaderboard::FlowSettings& Online_MatchResultsController::Settings() const {
  static const leaderboard::FlowSettings kFlow{.loginAt = leaderboard::LoginAt::kFirstFrame, .askProfile = true};
  return kFlow;
}

void Online_MatchResultsController::Start() {
  // The interstitial count: the ad placement keeps it (every third screen).
  if (auto* placement = ads.get()) placement->OnlineResultsShown();
  auto* service = Service(engine());
  if (service && service->IsMasterClient()) service->DestroyAll();
  // Without a game manager the screen counts as lost: the lose text shows, the next button stays
  // hidden and the three numbers keep the text they had.
  const auto* gm = core::GameManager::_instance.get(engine());
  const bool won = gm && gm->win;
  core::SetActiveAll({winText.get(), nextButton.get()}, won);
  core::SetActiveAll({loseText.get()}, !won);
  if (gm) {
    if (auto* l = winStreakNumber.get()) l->text = std::to_string(gm->onlineWinStreak);
    if (auto* l = winsNumber.get()) l->text = std::to_string(gm->onlineLifetimeWins);
    if (auto* l = lossesNumber.get()) l->text = std::to_string(gm->onlineLifetimeLosses);
  }
  // This override replaces the inherited Start, so the flow's own start has to be called
  // explicitly.
  BackendClientFlow::Start();
}

// The login is marked as successful before the game manager is looked up, so the mark stands even
// when there are no numbers to send.
void Online_MatchResultsController::OnLoginReply(bool /*hasDisplayName*/) {
  loginSuccess = true;
  const auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  SendLeaderboardLifetimeWins(gm->onlineLifetimeWins);
  SendLeaderboardWinStreak(gm->onlineWinStreak);
  SendLeaderboardLifetimeLosses(gm->onlineLifetimeLosses);
  FetchRating();
  // The relay reports this match once both devices told it, often after
  // this screen asked: ask once more for the rating it moved.
  Invoke("FetchRating", ratingRefreshTime);
}

// Returns quietly without a backend or a logged-in id. The reply can come after the screen is
// gone, so the callback holds a Ref and checks it instead of capturing a bare pointer.
void Online_MatchResultsController::FetchRating() {
  auto* backend = engine().Get<platform::BackendService>();
  const auto& own = LoggedInScorelyId();
  if (!backend || !own) return;
  // Unknown, the rating stays a dash: nothing else on the screen waits for it.
  FetchOwnRating(*backend, *own, [self = platform::Ref<Online_MatchResultsController>(this)](int rating) {
    if (auto* screen = self.get(); screen && screen->ratingNumber) screen->ratingNumber->text = std::to_string(rating);
  });
}

void Online_MatchResultsController::SendLeaderboardLifetimeWins(int value) {
  SendStatistic("Online_Lifetime_Wins", value);
}
void Online_MatchResultsController::SendLeaderboardWinStreak(int value) {
  SendStatistic("Online_Highest_Win_Streak", value);
}
void Online_MatchResultsController::SendLeaderboardLifetimeLosses(int value) {
  SendStatistic("Online_Lifetime_Losses", value);
}

// Hiding both buttons first keeps a second press from starting another transition while this one
// runs.
void Online_MatchResultsController::Leave(const char* loadOp) {
  core::SetActiveAll(
      {unlockCharacter.get(), nextButton.get(), exitButton.get(), difficultyReadout.get(), winLoseReadout.get()},
      false);
  core::PlayScreenTransition(*this, screenSwipe.get(), loadOp, loadTime);
}

// Stops only the crowd; the ambience is left alone here, whereas Exit stops both.
void Online_MatchResultsController::Next() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopCrowdSources();
  Leave("LoadNextLeaderboardScene");
}

void Online_MatchResultsController::Exit() {
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    audio->StopCrowdSources();
    audio->StopAmbienceSources();
  }
  if (auto* gm = core::GameManager::_instance.get(engine())) {
    // Clears all five mode flags, so none chosen earlier is still set when the menu loads.
    gm->easy = gm->medium = gm->hard = gm->chaos = gm->bossFight = false;
  }
  Leave("LoadMainMenu");
}

void Online_MatchResultsController::LoadNextLeaderboardScene() { engine().LoadScene(onlineLeaderboardWinStreak); }

void Online_MatchResultsController::LoadMainMenu() { engine().LoadScene(connectMainMenu); }

void Online_MatchResultsController::Bind(platform::Binder<Online_MatchResultsController>& b) {
  using C = Online_MatchResultsController;
  // The strings matter: Leave and the delayed Invoke reach these methods by name, so a rename has
  // to be made in both places.
  b.Op("Next", &C::Next)
      .Op("Exit", &C::Exit)
      .Op("LoadNextLeaderboardScene", &C::LoadNextLeaderboardScene)
      .Op("LoadMainMenu", &C::LoadMainMenu)
      .Op("Login", &C::Login)
      .Op("FetchRating", &C::FetchRating);
  BindFlowFields(b);
  b.Field("connectMainMenu", &C::connectMainMenu)
      .Field("onlineLeaderboardWinStreak", &C::onlineLeaderboardWinStreak)
      .Field("loadTime", &C::loadTime)
      .Field("ratingRefreshTime", &C::ratingRefreshTime);
}

}  // namespace online
