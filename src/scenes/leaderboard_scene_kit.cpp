#include "scenes/leaderboard_scene_kit.h"

#include "leaderboard/row_stack.h"
#include "net/display_name_rule.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// Positions are centres, relative to the parent (the board panel is centred on the screen).
// The panel starts below the banner an ad may show at the top centre and
// ends clear of the focus ring around the board's buttons.
constexpr float kWindowY = 349, kWindowWidth = 700, kWindowHeight = 518;
constexpr float kTitleY = -221, kHeadingY = -185;
constexpr float kRowWidth = 660, kRowHeight = 36, kRowSpacing = 38;
constexpr float kFirstRowY = -151;
// Rank centred, the name from the left, the value to the right edge, so
// that long names and long numbers never meet.
constexpr float kRankX = -277, kRankWidth = 84, kNameX = -225, kNameWidth = 330, kValueX = 305;
// A second value column to the left of the value's room for ten digits, with
// room for five of its own (a rating); the name gives way to both.
constexpr float kAlsoX = 125, kAlsoWidth = 100, kNameWidthBesideAlso = 240;
constexpr float kNoticeY = 232, kNoticeWidth = 640;
// A light strip with dark labels: the player's own row shows its labels in a
// dark colour too.
constexpr platform::Color kRowStrip{214, 198, 164, 235};
constexpr platform::Color kRowText{36, 26, 24, 255};

// Returns the same label, so a call can wrap Label and still set fitWidth on the result.
platform::TextLabel& Aligned(platform::TextLabel& label, platform::TextLabel::Align align) {
  label.align = align;
  return label;
}

}  // namespace

void PlaceLeaderboardBackground(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
}

BoardObjects PlaceBoard(platform::Engine& e, const std::string& title, const std::string& valueHeading,
                        bool windowShown, const std::string& alsoHeading) {
  BoardObjects board;
  board.leaderboardDisplay = &Place(e, "leaderboardDisplay", nullptr);
  auto& window = Panel(e, "leaderboardWindow", board.leaderboardDisplay, "panel", kScreenWidth / 2, kWindowY,
                       kWindowWidth, kWindowHeight);
  if (!windowShown) Hidden(window);
  board.leaderboardWindow = &window;
  Label(e, "boardTitle", &window, title, 0, kTitleY, 40);
  const platform::Color heading{200, 190, 160, 255};
  using Align = platform::TextLabel::Align;
  Label(e, "rankHeading", &window, "RANK", kRankX, kHeadingY, 22, heading);
  Aligned(Label(e, "nameHeading", &window, "NAME", kNameX, kHeadingY, 22, heading), Align::kLeft);
  Aligned(Label(e, "valueHeading", &window, valueHeading, kValueX, kHeadingY, 22, heading), Align::kRight);
  const bool also = !alsoHeading.empty();
  if (also) Aligned(Label(e, "alsoHeading", &window, alsoHeading, kAlsoX, kHeadingY, 22, heading), Align::kRight);

  // Kept out of the row parent, which every fetch empties; copies are shown.
  auto& rowTemplate = Hidden(Panel(e, "rowTemplate", &window, "row", 0, kFirstRowY, kRowWidth, kRowHeight, kRowStrip));
  Label(e, "rank", &rowTemplate, "0", kRankX, 0, 24, kRowText).fitWidth = kRankWidth;
  Aligned(Label(e, "name", &rowTemplate, "", kNameX, 0, 24, kRowText), Align::kLeft).fitWidth =
      also ? kNameWidthBesideAlso : kNameWidth;
  Aligned(Label(e, "value", &rowTemplate, "0", kValueX, 0, 24, kRowText), Align::kRight);
  // After the value: the rows fill their labels in hierarchy order.
  if (also) Aligned(Label(e, "also", &rowTemplate, "-", kAlsoX, 0, 24, kRowText), Align::kRight).fitWidth = kAlsoWidth;
  board.rowTemplate = &rowTemplate;

  auto& rows = Place(e, "rowsParent", &window, 0, kFirstRowY);
  rows.AddComponent<leaderboard::RowStack>().spacing = kRowSpacing;
  board.rowsParent = &rows;

  // In the middle of the empty list.
  auto& status = Label(e, "boardStatus", &window, "", 0, kFirstRowY + kRowSpacing * 4.5f, 28);
  status.wrapWidth = kNoticeWidth;
  board.status = &status.gameObject().AddComponent<leaderboard::BoardStatus>();
  board.status->label = &status;
  auto& refused = Label(e, "boardNameRefusal", &window, "", 0, kNoticeY, 18, {255, 214, 150, 255});
  refused.wrapWidth = kNoticeWidth;
  board.nameRefusal = &refused.gameObject().AddComponent<leaderboard::NameRefusalNotice>();
  board.nameRefusal->label = &refused;
  board.nameRefusal->lead = "Your name was not saved. ";

  board.screenSwipe = &SwipeOverlay(e);
  return board;
}

NameField PlaceNameField(platform::Engine& e, platform::GameObject& window, float y, float w, float h) {
  NameField out;
  auto& input = Panel(e, "nameInput", &window, "input", 0, y, w, h, {}, kPopupLayer + 1);
  auto& field = input.AddComponent<platform::TextInput>();
  field.placeholder = "your name";
  field.maxLength = static_cast<int>(net::kMaxDisplayNameCharacters);
  out.nameInput = &field;
  Label(e, "nameRule", &window, net::DisplayNameRuleWords(), 0, y + h / 2 + 20, 20, {200, 190, 160, 255});
  auto& refused = Label(e, "nameRefusal", &window, "", 0, y + h / 2 + 56, 20, {255, 214, 150, 255});
  refused.wrapWidth = w + 60;
  out.refusal = &refused.gameObject().AddComponent<leaderboard::NameRefusalNotice>();
  out.refusal->label = &refused;
  return out;
}

NamePrompt PlaceNamePrompt(platform::Engine& e, platform::GameObject* parent, platform::Component& target) {
  NamePrompt prompt;
  auto& window = Popup(e, "nameWindow", parent, kScreenWidth / 2, 350, 600, 380);
  prompt.nameWindow = &window;
  Label(e, "namePrompt", &window, "CHOOSE YOUR NAME", 0, -135, 34);
  const NameField field = PlaceNameField(e, window, -55, 480, 64);
  prompt.nameInput = field.nameInput;
  prompt.refusal = field.refusal;
  auto& submit = ButtonFor(e, "submitButton", &window, target, "SubmitNameButton", "SUBMIT", 0, 128);
  prompt.submitButton = &Hidden(submit.gameObject());
  return prompt;
}

}  // namespace scenes
