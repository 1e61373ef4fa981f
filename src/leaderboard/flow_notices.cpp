/*
 * Turns the flow's recorded progress into text for the player. Both Update methods poll that
 * progress and overwrite their label, so the text follows the flow without callbacks, and they do
 * nothing while the flow or the label is missing.
 */
#include "leaderboard/flow_notices.h"

#include "leaderboard/backend_client_flow.h"
#include "platform/ui/text_label.h"

namespace leaderboard {
namespace {

bool Says(const platform::BackendError& error, const char* words) {
  return error.errorMessage.find(words) != std::string::npos;
}

}  // namespace

std::string NameRefusalWords(const platform::BackendError& error) {
  const std::string lengths = std::string("use ") + kNameLengthHint + ".";
  if (error.errorName == "NameNotAvailable") return "Another player already has that name.";
  // The three specific rules are matched on phrases in the backend's message, so a reworded
  // message falls through to the general "not allowed" text.
  if (error.errorName == "InvalidDisplayName") {
    // The backend's message names the rule the name broke.
    if (Says(error, "at least")) return "That name is too short: " + lengths;
    if (Says(error, "at most")) return "That name is too long: " + lengths;
    if (Says(error, "visible character")) return "A name needs letters, not only spaces.";
    if (Says(error, "control") || Says(error, "invisible")) {
      return "That name holds hidden characters: use letters, numbers and spaces.";
    }
    return "That name is not allowed.";
  }
  // Reached only for other error names: a status of 0 is told as no connection, any other status
  // as a server failure.
  if (error.httpStatus == 0) return "The game cannot reach its server.";
  return "The server could not save that name. Try again later.";
}

std::string BoardStatus::WordsFor(const BackendClientFlow& f) {
  const BackendClientFlow::Progress& p = f.progress();
  // A received list outranks the failure flags: with listEntries = 0 the board reads "No scores
  // yet" even if listFailed is also set.
  if (p.listEntries) return *p.listEntries > 0 ? "" : "No scores yet. Be the first!";
  // A failed login counts only while no list was requested. With loginFailed and listRequested set
  // but listFailed still false, the board keeps saying LOADING until the list itself answers.
  if (p.listFailed || (p.loginFailed && !p.listRequested)) return "The leaderboard cannot be reached right now.";
  return "LOADING...";
}

void BoardStatus::Update() {
  if (auto* f = flow.get(); f && label) label->text = WordsFor(*f);
}

void NameRefusalNotice::Update() {
  auto* f = flow.get();
  if (!f || !label) return;
  const auto& refused = f->progress().nameRefused;
  label->text = refused ? lead + NameRefusalWords(*refused) : "";
}

}  // namespace leaderboard
