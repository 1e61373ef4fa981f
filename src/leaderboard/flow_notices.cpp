/*
 * Turns the progress kept by a BackendClientFlow into the words two labels show. Both Update
 * methods read that progress afresh and overwrite the label, so no state is kept here and a
 * changed flag shows at the next update. Backend refusals are mapped onto the same fault words as
 * the game's own check, so a player reads one wording for one mistake.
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

std::string NameFaultWords(net::DisplayNameFault fault) {
  const std::string lengths = "use " + net::DisplayNameRuleWords() + ".";
  using Fault = net::DisplayNameFault;
  switch (fault) {
    case Fault::kEmpty:
      return "Type a name first: " + lengths;
    case Fault::kOnlyBlank:
      return "A name needs letters, not only spaces.";
    case Fault::kTooShort:
      return "That name is too short: " + lengths;
    case Fault::kTooLong:
      return "That name is too long: " + lengths;
    // These two share the sentence after the switch, which also keeps every path returning a
    // string.
    case Fault::kNotText:
    case Fault::kControl:
      break;
    case Fault::kBlankEnd:
      return "A name may not begin or end with a space.";
  }
  return "That name holds hidden characters: use letters, numbers and spaces.";
}

// The named errors are tested before the HTTP status, so the status words are used only when the
// backend gave neither name.
std::string NameRefusalWords(const platform::BackendError& error) {
  using Fault = net::DisplayNameFault;
  if (error.errorName == "NameNotAvailable") return "Another player already has that name.";
  if (error.errorName == "InvalidDisplayName") {
    // The backend's message names the rule the name broke.
    if (Says(error, "at least")) return NameFaultWords(Fault::kTooShort);
    if (Says(error, "at most")) return NameFaultWords(Fault::kTooLong);
    if (Says(error, "visible character")) return NameFaultWords(Fault::kOnlyBlank);
    if (Says(error, "control") || Says(error, "invisible")) return NameFaultWords(Fault::kControl);
    if (Says(error, "begin or end")) return NameFaultWords(Fault::kBlankEnd);
    return "That name is not allowed.";
  }
  if (error.httpStatus == 0) return "The game cannot reach its server.";
  return "The server could not save that name. Try again later.";
}

std::string BoardStatus::WordsFor(const BackendClientFlow& f) {
  const BackendClientFlow::Progress& p = f.progress();
  // A received list outranks the failure flags: 10 entries give an empty text, 0 entries the
  // invitation.
  if (p.listEntries) return *p.listEntries > 0 ? "" : "No scores yet. Be the first!";
  // A failed login counts only until a list is requested; from then on listFailed decides.
  if (p.listFailed || (p.loginFailed && !p.listRequested)) return "The leaderboard cannot be reached right now.";
  return "LOADING...";
}

void BoardStatus::Update() {
  if (auto* f = flow.get(); f && label) label->text = WordsFor(*f);
}

void NameRefusalNotice::Update() {
  auto* f = flow.get();
  // Without a flow or a label the text stays as it was.
  if (!f || !label) return;
  const auto& p = f->progress();
  // A name the game kept back never left the prompt: no lead.
  label->text = p.nameKept ? NameFaultWords(*p.nameKept) : p.nameRefused ? lead + NameRefusalWords(*p.nameRefused) : "";
}

}  // namespace leaderboard
