#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "net/display_name_rule.h"
#include "platform/backend/backend_service.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace core {
class GameManager;
}
namespace platform {
class GameObject;
class TextInput;
}  // namespace platform

namespace leaderboard {

enum class ListKind { kNone, kTop, kAroundPlayer };

// When a member sends its login.
enum class LoginAt {
  kFirstFrame,
  kFirstFrameAfterShikatsu,  // only when the finished match was played at SHIKATSU
  kOnRequest,                // a control or another component calls Login / CheckNetworkStatus
};

// What one member of the family reports, fetches and logs; its reactions to
// the backend are a table beside it (see flow_member.h).
struct FlowSettings {
  const char* statistic = "";
  // A second statistic each fetched row shows beside its value (the row
  // template's fourth label); null: none.
  const char* alsoStatistic = nullptr;
  // The value the every-frame step reports once logged in; null: the member
  // runs no every-frame step.
  int (*value)(const core::GameManager&) = nullptr;
  // The list fetched in the frame of that report.
  ListKind list = ListKind::kNone;
  LoginAt loginAt = LoginAt::kFirstFrame;
  bool askProfile = true;  // the login asks for the player profile (display name)
  bool logsFetch = false;  // fetch replies first log "Successfull leaderboard get"
  bool fillsRows = true;   // false: fetched entries are only logged
  // A value of 0 is the backend's empty slot for a player who holds none
  // (a rating never drops to 0): the row shows a dash.
  bool zeroIsNone = false;
};

// The backend client flow that every leaderboard screen and the two
// statistic managers share: login with the device identifier, the optional
// display-name prompt, one statistic report and one fetch per visit, and row
// filling. Members differ only by their settings and reactions. Replies that
// arrive after the component is gone are dropped.
class BackendClientFlow : public platform::Component {
 public:
  void Start() override;
  void Update() override;

  void Login();
  // Sends the text of the name field as the new display name, unless the
  // game's own check of the name rule finds a fault: then the name stays in
  // the prompt and the fault is noted for the prompt to tell.
  void SubmitNameButton();
  void SendLeaderboard(int score);
  // One statistic of another name than the member's own, as its own request.
  void SendStatistic(const std::string& statistic, int value);
  void GetLeaderboard();
  void GetLeaderboardAroundPlayer();

  void OnSuccess(const platform::LoginResult& result);
  void OnDisplayNameUpdate(const platform::UpdateDisplayNameResult& result);
  void OnError(const platform::BackendError& error);
  void OnLeaderboardUpdate();
  void OnLeaderboardGet(const platform::LeaderboardResult& result);
  void OnLeaderboardAroundPlayerGet(const platform::LeaderboardResult& result);

  // The backend account id of the last login reply; absent before one.
  const std::optional<std::string>& LoggedInScorelyId() const { return loggedInScorelyId_; }
  // The display name of the last login reply's profile; absent when it has none.
  const std::optional<std::string>& ProfileDisplayName() const { return profileDisplayName_; }

  // What the screen can tell the player about the flow; it changes nothing
  // the flow does.
  struct Progress {
    bool loginFailed = false;
    bool listRequested = false;
    bool listFailed = false;
    std::optional<std::size_t> listEntries;             // the last list received
    std::optional<platform::BackendError> nameRefused;  // why the last name sent was refused
    std::optional<net::DisplayNameFault> nameKept;      // why the last name typed was not sent
    // The latest failure was the backend refusing the name itself (its rule,
    // or another player has it), not a failed request.
    bool lastFailureRefusedName = false;
  };
  const Progress& progress() const { return progress_; }

  bool loginSuccess = false;
  bool sentLeaderboard = false;
  bool getLeaderboard = false;

  template <class T>
  static void BindFlowFields(platform::Binder<T>& b) {
    b.Field("loginSuccess", &T::loginSuccess)
        .Field("sentLeaderboard", &T::sentLeaderboard)
        .Field("getLeaderboard", &T::getLeaderboard);
  }

 protected:
  virtual const FlowSettings& Settings() const = 0;
  // Reactions, run after the handler's own log lines.
  virtual void OnLoginReply(bool hasDisplayName) = 0;
  virtual void OnNameAccepted() = 0;
  virtual void OnFailure() = 0;
  // The member's scene objects the shared steps use; null when it has none.
  virtual platform::GameObject* RowsParent() const = 0;
  virtual platform::GameObject* RowTemplate() const = 0;
  virtual platform::TextInput* NameInput() const = 0;

  // The report-then-fetch step; each part runs at most once per visit.
  void ReportThenFetch();

 private:
  // The request a failure answers, for the progress it notes.
  enum class Request { kLogin, kName, kReport, kList };
  platform::BackendService* Backend(Request request, const char* name);
  platform::BackendService::ErrorReply ErrorHandler(Request request);
  void Failed(Request request, const platform::BackendError& error);
  void FillRows(const platform::LeaderboardResult& result, bool markOwnRow);

  std::optional<std::string> loggedInScorelyId_;
  Progress progress_;
  std::optional<std::string> profileDisplayName_;
};

}  // namespace leaderboard
