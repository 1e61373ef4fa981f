#pragma once

// The pieces every leaderboard screen is built from: the board panel with its
// hidden row template and row parent, the display-name prompt, the swipe
// overlay, and the wiring of a screen component's fields to them.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include "leaderboard/flow_notices.h"

namespace platform {
class TextInput;
}

namespace scenes {

struct BoardObjects {
  platform::GameObject* leaderboardDisplay = nullptr;  // everything of the board, buttons included
  platform::GameObject* leaderboardWindow = nullptr;   // the panel that holds the list
  platform::GameObject* rowsParent = nullptr;
  platform::GameObject* rowTemplate = nullptr;
  platform::GameObject* screenSwipe = nullptr;
  // Words on the board: why it shows no rows, and why a name was not saved.
  leaderboard::BoardStatus* status = nullptr;
  leaderboard::NameRefusalNotice* nameRefusal = nullptr;
};

struct NameField {
  platform::TextInput* nameInput = nullptr;
  leaderboard::NameRefusalNotice* refusal = nullptr;  // its flow is the screen's
};

struct NamePrompt {
  platform::GameObject* nameWindow = nullptr;
  platform::TextInput* nameInput = nullptr;
  platform::GameObject* submitButton = nullptr;
  leaderboard::NameRefusalNotice* refusal = nullptr;  // under the field
};

// GameManager, AudioManager and the menu backdrop.
void PlaceLeaderboardBackground(platform::Engine& e);

// The board: a titled panel (shown or hidden as the scene opens) with column
// headings, the row parent and the hidden row template (rank, name, value,
// and a second value under `alsoHeading` when it is given), the board's
// status and name notices; the swipe overlay above everything.
BoardObjects PlaceBoard(platform::Engine& e, const std::string& title, const std::string& valueHeading,
                        bool windowShown, const std::string& alsoHeading = "");

// The display-name field centred at `y` of `window`, as every name prompt
// has it: it takes as many characters as the name rule allows, the rule's
// words under it, and under them why a name was kept back or refused.
NameField PlaceNameField(platform::Engine& e, platform::GameObject& window, float y, float w, float h);
// The hidden name prompt under `parent`; its submit button calls
// SubmitNameButton of `target`. A refused name is explained under the field.
NamePrompt PlaceNamePrompt(platform::Engine& e, platform::GameObject* parent, platform::Component& target);

// Sets the board fields a screen component has.
template <class Screen>
void WireBoard(Screen& screen, const BoardObjects& board) {
  screen.leaderboardWindow = board.leaderboardWindow;
  screen.rowsParent = board.rowsParent;
  screen.rowTemplate = board.rowTemplate;
  if constexpr (requires { screen.screenSwipe; }) screen.screenSwipe = board.screenSwipe;
  board.status->flow = &screen;
  board.nameRefusal->flow = &screen;
}

template <class Screen>
void WireNamePrompt(Screen& screen, const NamePrompt& prompt) {
  screen.nameWindow = prompt.nameWindow;
  screen.nameInput = prompt.nameInput;
  screen.submitButton = prompt.submitButton;
  prompt.refusal->flow = &screen;
}

}  // namespace scenes
