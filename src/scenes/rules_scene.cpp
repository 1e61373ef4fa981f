// "Rules" (scene 10): seven pages that teach the duel, each a text panel and
// a character panel, walked forward to the main menu.
#include <array>
#include <string>

#include "menus/rules_character_sounds.h"
#include "menus/rules_menu_controller.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/visual.h"
#include "scenes/menu_clips.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// One row of the rules text. The fields point at string literals, which live as long as the
// program, so nothing here is owned or freed.
struct Page {
  const char* title;
  const char* text;
  const char* nextOp;  // the page's forward button
};

// Rows stand in reading order, and each nextOp leads to the row after it, except the last, which
// leaves for the main menu. The size comes from the controller: a row too many does not compile,
// but a row too few compiles and leaves null pointers that BuildRules would pass on as strings.
const std::array<Page, menus::Rules_MenuController::kPages> kPages = {{
    {"THE DUEL",
     "Two fighters face each other. Each has three hit points. Every round a short countdown runs; when it "
     "reaches zero both attacks land at once and the fighter who is struck loses a hit point. Lose all three "
     "and the duel is lost.",
     "NextToPageTwo"},
    {"TAUNTS",
     "While the countdown runs, choose a taunt: HIGH, MID or LOW. The taunt is the stance your opponent sees. "
     "It decides nothing by itself - it can tell the truth about your attack, or lie about it.",
     "NextToPageThree"},
    {"ATTACKS",
     "Also choose an attack: HIGH, MID or LOW. You may change it until the countdown ends; only the attack "
     "you hold at zero counts. If either fighter holds no attack at zero, nobody is struck.",
     "NextToPageFour"},
    {"THE RULE",
     "MID beats HIGH. HIGH beats LOW. LOW beats MID. Attacks at the same height clash and nobody is hurt. "
     "Read your opponent's taunt, then pick the height that beats the attack you expect.",
     "NextToPageFive"},
    {"THE TELL",
     "The computer may lie with its taunt. When it does, it betrays itself once a round with a tell: a flash "
     "at the height of its taunt and the sound of a drawn blade. Stronger opponents also change their mind "
     "mid-countdown, or read your own taunt and answer it.",
     "NextToPageSix"},
    {"THE DIFFICULTIES",
     "1ST DAN, 5TH DAN and 10TH DAN are runs of three matches; the third is against a boss. Win a run to "
     "unlock the next dan and a new fighter. An interrupted match can be resumed from PLAY.",
     "NextToPageSeven"},
    {"SHIKATSU",
     "Finish 10TH DAN to unlock SHIKATSU: one hit point, endless opponents. Every win adds to your streak, "
     "and your best streak goes on the leaderboard. One mistake ends it.",
     "TransitionToMainMenu"},
}};

// Builds all seven pages in one go and hands each pair of panels to the controller. Turning a page
// therefore needs no new objects, only the operation named by that page's button.
void BuildRules(platform::Engine& e) {
  PlacePersistents(e);
  auto& root = Place(e, "Rules_MenuController", nullptr);
  auto& rules = root.AddComponent<menus::Rules_MenuController>();
  // Asked for under the same name that the last page's button is given in the loop.
  rules.mainMenuScene = flow::To(flow::kRules, "doneButton");
  rules.backgroundImage = &Backdrop(e, "backgroundImage", "backdrop.rules");

  // Pointers to the controller's separate page fields, so that the loop can fill them by index.
  // Both lists must keep one entry for each of kPages, in page order; their length is taken from
  // the entries and is not checked against kPages.
  platform::Ref<platform::GameObject>* texts[] = {&rules.textPage01, &rules.textPage02, &rules.textPage03,
                                                  &rules.textPage04, &rules.textPage05, &rules.textPage06,
                                                  &rules.textPage07};
  platform::Ref<platform::GameObject>* chars[] = {&rules.charPage01, &rules.charPage02, &rules.charPage03,
                                                  &rules.charPage04, &rules.charPage05, &rules.charPage06,
                                                  &rules.charPage07};
  for (int i = 0; i < menus::Rules_MenuController::kPages; ++i) {
    const Page& page = kPages[static_cast<std::size_t>(i)];
    // Two digits and the terminator: i = 0 gives "01", so the first page's panel is named
    // "textPage01".
    char number[3];
    std::snprintf(number, sizeof number, "%02d", i + 1);
    auto& text = Panel(e, std::string("textPage") + number, nullptr, "panel", 420, 368, 720, 544);
    Label(e, std::string("rulesTitle") + number, &text, page.title, 0, -220, 48);
    TextBlock(e, std::string("rulesText") + number, &text, page.text, 0, -20, 640, 30);
    // The total is written out here and does not follow kPages.
    Label(e, std::string("rulesPage") + number, &text, std::to_string(i + 1) + " / 7", -280, 230, 24);
    // With seven pages this is true at i = 6, which makes "doneButton"; the pages before it get
    // "nextButton01" to "nextButton06".
    const bool last = i + 1 == menus::Rules_MenuController::kPages;
    ButtonFor(e, last ? "doneButton" : std::string("nextButton") + number, &text, rules, page.nextOp,
              last ? "DONE" : "NEXT", 200, 220, 220);
    auto& character = Panel(e, std::string("charPage") + number, nullptr, "panel", 1020, 368, 400, 544);
    // Smaller than on the menus and left of the frame's middle: it faces
    // right, and its cuts and lunges reach far beyond its own width.
    auto& fighter =
        Fighter(e, std::string("rulesCharacter") + number, &character, "hitori", -80, 60, RulesCharacterClips(i + 1));
    auto* look = fighter.GetComponent<platform::Visual>();
    // Width and height shrink by the same factor, so the fighter keeps its proportions whatever
    // size it was made with.
    look->width *= 0.75f;
    look->height *= 0.75f;
    fighter.AddComponent<menus::Rules_CharacterSounds>();
    *texts[i] = &text;
    *chars[i] = &character;
    // The scene opens on page one.
    if (i > 0) {
      // Hidden only after the controller has its references, which are what it reaches the later
      // pages by.
      text.SetActive(false);
      character.SetActive(false);
    }
  }
  // Has no parent, so it belongs to no page and stays when the page panels are hidden.
  ButtonFor(e, "exitButton", nullptr, rules, "ExitToMenu", "EXIT", 1160, 38, 160, 56);
  rules.screenSwipe = &SwipeOverlay(e);
}

// Initialising this constant registers the builder at program start; BuildRules itself is only
// passed along, not run here.
const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kRules), &BuildRules);

}  // namespace
}  // namespace scenes
