#include "scenes/leaderboard_scene_kit.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "leaderboard/row_stack.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

constexpr float kWindowWidth = 700;
constexpr float kRowWidth = 660;
constexpr float kRowHeight = 36;
constexpr float kRowSpacing = 40;
constexpr float kRankX = 50, kNameX = 320, kValueX = 590;

}  // namespace

void PlaceLeaderboardBackground(platform::Engine& e) {
  Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
  core::PlaceAudioManager(e);
  Panel(e, "backdrop", nullptr, "backdrop.menu", 0, 0, kScreenWidth, kScreenHeight, {}, -10);
}

BoardObjects PlaceBoard(platform::Engine& e, const std::string& title, const std::string& valueHeading,
                        bool windowShown) {
  BoardObjects board;
  board.leaderboardDisplay = &Place(e, "leaderboardDisplay", nullptr);
  auto& window = Panel(e, "leaderboardWindow", board.leaderboardDisplay, "panel", (kScreenWidth - kWindowWidth) / 2,
                       70, kWindowWidth, 530, {}, 5);
  if (!windowShown) Hidden(window);
  board.leaderboardWindow = &window;
  Label(e, "boardTitle", &window, title, kWindowWidth / 2, 34, 40);
  const platform::Color heading{200, 190, 160, 255};
  Label(e, "rankHeading", &window, "RANK", 20 + kRankX, 84, 22, heading);
  Label(e, "nameHeading", &window, "NAME", 20 + kNameX, 84, 22, heading);
  Label(e, "valueHeading", &window, valueHeading, 20 + kValueX, 84, 22, heading);

  // Kept out of the row parent, which every fetch empties; copies are shown.
  auto& rowTemplate = Hidden(Panel(e, "rowTemplate", &window, "row", 20, 110, kRowWidth, kRowHeight, {}, 6));
  Label(e, "rank", &rowTemplate, "0", kRankX, kRowHeight / 2, 24);
  Label(e, "name", &rowTemplate, "", kNameX, kRowHeight / 2, 24);
  Label(e, "value", &rowTemplate, "0", kValueX, kRowHeight / 2, 24);
  board.rowTemplate = &rowTemplate;

  auto& rows = Place(e, "rowsParent", &window, 20, 110);
  rows.AddComponent<leaderboard::RowStack>().spacing = kRowSpacing;
  board.rowsParent = &rows;

  board.screenSwipe = &Hidden(Panel(e, "screenSwipe", nullptr, "swipe", 0, 0, kScreenWidth, kScreenHeight, {}, 100));
  return board;
}

NamePrompt PlaceNamePrompt(platform::Engine& e, platform::GameObject* parent, platform::Component& target) {
  NamePrompt prompt;
  auto& window = Hidden(Panel(e, "nameWindow", parent, "popup", 340, 190, 600, 320, {}, 20));
  prompt.nameWindow = &window;
  Label(e, "namePrompt", &window, "CHOOSE YOUR NAME", 300, 50, 34);
  auto& input = Panel(e, "nameInput", &window, "input", 60, 100, 480, 64, {}, 21);
  auto& field = input.AddComponent<platform::TextInput>();
  field.placeholder = "3 to 25 letters";
  prompt.nameInput = &field;
  auto& submit = ButtonFor(e, "submitButton", &window, target, "SubmitNameButton", "SUBMIT", 170, 210);
  prompt.submitButton = &Hidden(submit.gameObject());
  return prompt;
}

}  // namespace scenes
