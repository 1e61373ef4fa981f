#pragma once

#include <string>

#include "net/display_name_rule.h"
#include "platform/backend/backend_error.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class TextLabel;
}

namespace leaderboard {

class BackendClientFlow;

// What the game's own check found wrong with a name, in the game's words.
std::string NameFaultWords(net::DisplayNameFault fault);

// Why the backend refused a display name, in the same words.
std::string NameRefusalWords(const platform::BackendError& error);

// A board's word when it shows no rows: loading, unreachable, or no scores
// yet; empty while rows are shown. It only reads the flow's progress.
class BoardStatus : public platform::Behaviour<BoardStatus> {
 public:
  static constexpr const char* kTypeName = "BoardStatus";

  void Update() override;
  // The word for what `flow` has got so far.
  static std::string WordsFor(const BackendClientFlow& flow);

  platform::Ref<BackendClientFlow> flow;
  platform::Ref<platform::TextLabel> label;
};

// Says why the last display name was kept back by the game's check, or was
// refused by the backend (`lead` first), and nothing once a name is accepted.
// It only reads the flow's progress.
class NameRefusalNotice : public platform::Behaviour<NameRefusalNotice> {
 public:
  static constexpr const char* kTypeName = "NameRefusalNotice";

  void Update() override;

  platform::Ref<BackendClientFlow> flow;
  platform::Ref<platform::TextLabel> label;
  std::string lead;
};

}  // namespace leaderboard
