#pragma once

#include <string>

#include "platform/backend/backend_error.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class TextLabel;
}

namespace leaderboard {

class BackendClientFlow;

// How long a display name may be, as the name prompts tell the player.
inline constexpr const char* kNameLengthHint = "3 to 25 letters";

// Why the backend refused a display name, in the game's words.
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

// Says why the last display name was refused (`lead` first), and nothing
// once a name is accepted. It only reads the flow's progress.
class NameRefusalNotice : public platform::Behaviour<NameRefusalNotice> {
 public:
  static constexpr const char* kTypeName = "NameRefusalNotice";

  void Update() override;

  platform::Ref<BackendClientFlow> flow;
  platform::Ref<platform::TextLabel> label;
  std::string lead;
};

}  // namespace leaderboard
