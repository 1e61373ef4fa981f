#include "scenes/leaderboard_scene_kit.h"

#include "leaderboard/row_stack.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// Positions are centres, relative to the parent (the board panel is centred on the screen).
constexpr float kWindowWidth = 700, kWindowHeight = 530;
constexpr float kRowWidth = 660, kRowHeight = 36, kRowSpacing = 40;
constexpr float kFirstRowY = -145;
constexpr float kRankX = -270, kNameX = -20, kValueX = 230;
constexpr platform::Color kRowStrip{214, 198, 164, 235};

}  // namespace

void PlaceLeaderboardBackground(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
}

BoardObjects PlaceBoard(platform::Engine& e, const std::string& title, const std::string& valueHeading,
                        bool windowShown) {
  BoardObjects board;
  board.leaderboardDisplay = &Place(e, "leaderboardDisplay", nullptr);
  auto& window = Panel(e, "leaderboardWindow", board.leaderboardDisplay, "panel", kScreenWidth / 2, 335, kWindowWidth,
                       kWindowHeight);
  if (!windowShown) Hidden(window);
  board.leaderboardWindow = &window;
  Label(e, "boardTitle", &window, title, 0, -225, 40);
  const platform::Color heading{200, 190, 160, 255};
  Label(e, "rankHeading", &window, "RANK", kRankX, -185, 22, heading);
  Label(e, "nameHeading", &window, "NAME", kNameX, -185, 22, heading);
  Label(e, "valueHeading", &window, valueHeading, kValueX, -185, 22, heading);

  // Kept out of the row parent, which every fetch empties; copies are shown.
  // A light strip: the player's own row shows its labels in a dark colour.
  auto& rowTemplate = Hidden(Panel(e, "rowTemplate", &window, "row", 0, kFirstRowY, kRowWidth, kRowHeight, kRowStrip));
  Label(e, "rank", &rowTemplate, "0", kRankX, 0, 24);
  Label(e, "name", &rowTemplate, "", kNameX, 0, 24);
  Label(e, "value", &rowTemplate, "0", kValueX, 0, 24);
  board.rowTemplate = &rowTemplate;

  auto& rows = Place(e, "rowsParent", &window, 0, kFirstRowY);
  rows.AddComponent<leaderboard::RowStack>().spacing = kRowSpacing;
  board.rowsParent = &rows;

  board.screenSwipe = &SwipeOverlay(e);
  return board;
}

NamePrompt PlaceNamePrompt(platform::Engine& e, platform::GameObject* parent, platform::Component& target) {
  NamePrompt prompt;
  auto& window = Popup(e, "nameWindow", parent, kScreenWidth / 2, 340, 600, 320);
  prompt.nameWindow = &window;
  Label(e, "namePrompt", &window, "CHOOSE YOUR NAME", 0, -100, 34);
  auto& input = Panel(e, "nameInput", &window, "input", 0, -20, 480, 64, {}, kPopupLayer + 1);
  auto& field = input.AddComponent<platform::TextInput>();
  field.placeholder = "3 to 25 letters";
  prompt.nameInput = &field;
  auto& submit = ButtonFor(e, "submitButton", &window, target, "SubmitNameButton", "SUBMIT", 0, 95);
  prompt.submitButton = &Hidden(submit.gameObject());
  return prompt;
}

}  // namespace scenes
