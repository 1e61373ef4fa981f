/*
 * Carries a screen's traffic with the leaderboard backend: login, display name, score report and
 * list, with Settings() deciding which steps run and when. Each request gets the service from
 * Backend, then answers later through a callback that holds a Ref to this flow and drops the reply
 * if the flow is gone. Successes go to their own On... handler; failures of every kind meet in
 * Failed, which updates progress_ before OnError logs them and calls OnFailure.
 */
#include "leaderboard/backend_client_flow.h"

#include "core/game_manager.h"
#include "leaderboard/leaderboard_rows.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_input.h"

namespace leaderboard {

void BackendClientFlow::Start() {
  switch (Settings().loginAt) {
    case LoginAt::kFirstFrame:
      Login();
      break;
    case LoginAt::kFirstFrameAfterShikatsu:
      if (core::IsShikatsuRun(engine())) Login();
      break;
    case LoginAt::kOnRequest:
      break;
  }
}

void BackendClientFlow::Update() {
  // Flows without a value function send nothing from here; their report and list requests have to
  // be called for directly.
  if (Settings().value) ReportThenFetch();
}

// Polled every frame, so each step is latched by its own flag. The flags mean that a step was
// attempted, not that the backend answered: a failed request is not repeated on the next frame.
void BackendClientFlow::ReportThenFetch() {
  const FlowSettings& settings = Settings();
  if (loginSuccess && !sentLeaderboard) {
    if (auto* gm = core::GameManager::_instance.get(engine())) {
      SendLeaderboard(settings.value(*gm));
    } else {
      engine().ReportError(Type().Name() + " has no GameManager to read its " + settings.statistic + " value from");
    }
    // Also set when there was no GameManager, so that error is reported once rather than every
    // frame and the list can still be fetched.
    sentLeaderboard = true;
  }
  if (sentLeaderboard && !getLeaderboard && settings.list != ListKind::kNone) {
    if (settings.list == ListKind::kTop)
      GetLeaderboard();
    else
      GetLeaderboardAroundPlayer();
    getLeaderboard = true;
  }
}

// On null the failure has already gone through Failed, synchronously, so callers just return and
// must not report it again.
platform::BackendService* BackendClientFlow::Backend(Request request, const char* name) {
  auto* backend = engine().Get<platform::BackendService>();
  // A game built without a backend still lets the player through the screen.
  if (!backend) {
    Failed(request, platform::BackendError(name, 0, "NoBackend", "no backend service is installed"));
  }
  return backend;
}

platform::BackendService::ErrorReply BackendClientFlow::ErrorHandler(Request request) {
  return [self = platform::Ref<BackendClientFlow>(this), request](const platform::BackendError& error) {
    if (auto* flow = self.get()) flow->Failed(request, error);
  };
}

void BackendClientFlow::Failed(Request request, const platform::BackendError& error) {
  // Recomputed on every failure, so a later one of another kind clears it. It is set ahead of
  // OnError so that OnFailure already sees the current value.
  progress_.lastFailureRefusedName =
      request == Request::kName && (error.errorName == "InvalidDisplayName" || error.errorName == "NameNotAvailable");
  switch (request) {
    case Request::kLogin:
      progress_.loginFailed = true;
      break;
    case Request::kName:
      progress_.nameRefused = error;
      break;
    // A failed report leaves no mark of its own in progress_; it is only passed on to OnError.
    case Request::kReport:
      break;
    case Request::kList:
      progress_.listFailed = true;
      break;
  }
  OnError(error);
}

void BackendClientFlow::Login() {
  auto* backend = Backend(Request::kLogin, "Login");
  if (!backend) return;
  platform::LoginRequest request;
  request.customId = engine().device().UniqueIdentifier();
  // Lets a device that has no account yet log in with its identifier instead of being turned away.
  request.createAccount = true;
  if (Settings().askProfile) request.infoRequestParameters = platform::InfoRequestParameters{true};
  backend->Login(
      request,
      [self = platform::Ref<BackendClientFlow>(this)](const platform::LoginResult& result) {
        if (auto* flow = self.get()) flow->OnSuccess(result);
      },
      ErrorHandler(Request::kLogin));
}

void BackendClientFlow::SubmitNameButton() {
  auto* field = NameInput();
  if (!field) {
    engine().ReportError(Type().Name() + " has no nameInput to read the display name from");
    return;
  }
  // Sent exactly as typed, never trimmed: the backend decides the rest.
  const std::string name = field->text;
  // Assigned on each attempt, so a valid name clears the fault of the previous one. With a fault
  // the name stays here and no request is sent.
  progress_.nameKept = net::DisplayNameFaultOf(name);
  if (progress_.nameKept) return;
  auto* backend = Backend(Request::kName, "UpdateDisplayName");
  if (!backend) return;
  backend->UpdateDisplayName(
      name,
      [self = platform::Ref<BackendClientFlow>(this)](const platform::UpdateDisplayNameResult& result) {
        if (auto* flow = self.get()) flow->OnDisplayNameUpdate(result);
      },
      ErrorHandler(Request::kName));
}

void BackendClientFlow::SendLeaderboard(int score) { SendStatistic(Settings().statistic, score); }

void BackendClientFlow::SendStatistic(const std::string& statistic, int value) {
  auto* backend = Backend(Request::kReport, "UpdatePlayerStatistics");
  if (!backend) return;
  backend->UpdatePlayerStatistics(
      {platform::StatisticUpdate{statistic, value}},
      [self = platform::Ref<BackendClientFlow>(this)](const platform::BackendService::Empty&) {
        if (auto* flow = self.get()) flow->OnLeaderboardUpdate();
      },
      ErrorHandler(Request::kReport));
}

void BackendClientFlow::GetLeaderboard() {
  // Set before the backend lookup, so without a service progress_ shows both a requested and a
  // failed list.
  progress_.listRequested = true;
  auto* backend = Backend(Request::kList, "GetLeaderboard");
  if (!backend) return;
  platform::GetLeaderboardRequest request;
  request.statisticName = Settings().statistic;
  // Position 0 with a count of 10 asks for the first ten places. The request around the player has
  // no start position, only the count.
  request.startPosition = 0;
  request.maxResultsCount = 10;
  if (Settings().alsoStatistic) request.alsoStatisticName = Settings().alsoStatistic;
  backend->GetLeaderboard(
      request,
      [self = platform::Ref<BackendClientFlow>(this)](const platform::LeaderboardResult& result) {
        if (auto* flow = self.get()) flow->OnLeaderboardGet(result);
      },
      ErrorHandler(Request::kList));
}

void BackendClientFlow::GetLeaderboardAroundPlayer() {
  progress_.listRequested = true;
  auto* backend = Backend(Request::kList, "GetLeaderboardAroundPlayer");
  if (!backend) return;
  platform::GetLeaderboardAroundPlayerRequest request;
  request.statisticName = Settings().statistic;
  request.maxResultsCount = 10;
  if (Settings().alsoStatistic) request.alsoStatisticName = Settings().alsoStatistic;
  backend->GetLeaderboardAroundPlayer(
      request,
      [self = platform::Ref<BackendClientFlow>(this)](const platform::LeaderboardResult& result) {
        if (auto* flow = self.get()) flow->OnLeaderboardAroundPlayerGet(result);
      },
      ErrorHandler(Request::kList));
}

void BackendClientFlow::OnSuccess(const platform::LoginResult& result) {
  // Kept for FillRows, which needs it to mark the player's own row; a list that arrives before any
  // login has no marked row.
  loggedInScorelyId_ = result.accountId;
  // Empty when the reply has no profile as well as when the profile has no name.
  profileDisplayName_ = result.profile ? result.profile->displayName : std::nullopt;
  engine().Log("Successful login/account create!");
  // Only absence counts: an empty name is a name.
  OnLoginReply(result.profile && result.profile->displayName.has_value());
}

void BackendClientFlow::OnDisplayNameUpdate(const platform::UpdateDisplayNameResult& /*result*/) {
  engine().Log("Updated display name!");
  // Both earlier refusals, the backend's and the local check's, are cleared before OnNameAccepted
  // runs, so it does not see a stale one.
  progress_.nameRefused.reset();
  progress_.nameKept.reset();
  OnNameAccepted();
}

void BackendClientFlow::OnError(const platform::BackendError& error) {
  // This line is the same for all four request kinds; the report text below it is what tells
  // failures apart.
  engine().Log("Error while loggin in/creating account!");
  engine().Log(error.ReportText());
  OnFailure();
}

void BackendClientFlow::OnLeaderboardUpdate() { engine().Log("Successfull leaderboard sent"); }

void BackendClientFlow::OnLeaderboardGet(const platform::LeaderboardResult& result) {
  if (Settings().logsFetch) engine().Log("Successfull leaderboard get");
  FillRows(result, false);
}

void BackendClientFlow::OnLeaderboardAroundPlayerGet(const platform::LeaderboardResult& result) {
  if (Settings().logsFetch) engine().Log("Successfull leaderboard get");
  FillRows(result, true);
}

// Shared by both list replies; only the one around the player asks for the own row to be marked.
// The entry count is recorded and the entries are logged even when no rows are drawn.
void BackendClientFlow::FillRows(const platform::LeaderboardResult& result, bool markOwnRow) {
  progress_.listEntries = result.entries.size();
  if (Settings().fillsRows) {
    auto* parent = RowsParent();
    auto* rowTemplate = RowTemplate();
    if (parent && rowTemplate) {
      leaderboard::FillRows(engine(), *parent, *rowTemplate, result,
                            markOwnRow && loggedInScorelyId_ ? &*loggedInScorelyId_ : nullptr, Settings().zeroIsNone);
    } else {
      // Names one missing reference at a time: with both absent it reports rowsParent.
      engine().ReportError(Type().Name() + " has no " + (parent ? "rowTemplate" : "rowsParent") +
                           " to show its leaderboard in");
    }
  }
  for (const auto& entry : result.entries) engine().Log(EntryLogLine(entry));
}

}  // namespace leaderboard
