/*
 * Turns a key into an action and an action into the names of the buttons it may press. The two
 * steps are separate so that several keys can share one action and one action can suit many
 * screens. Nothing here presses a button or knows which are active; the order of each list carries
 * the priority for whoever searches it.
 */
#include "client/key_bindings.h"

#include "duel/vocabulary.h"

namespace client {

// Key codes follow the keyboard layout, not the position of the key. Modifiers count only for the
// two Enter keys, so Q with Shift held is still a taunt.
KeyAction ActionForKey(SDL_Keycode key, Uint16 mod) {
  switch (key) {
    case SDLK_q:
      return KeyAction::kTauntHigh;
    case SDLK_a:
      return KeyAction::kTauntMid;
    case SDLK_z:
      return KeyAction::kTauntLow;
    case SDLK_e:
    case SDLK_UP:
      return KeyAction::kAttackHigh;
    case SDLK_d:
    case SDLK_RIGHT:
      return KeyAction::kAttackMid;
    case SDLK_c:
    case SDLK_DOWN:
      return KeyAction::kAttackLow;
    case SDLK_ESCAPE:
    case SDLK_p:
      return KeyAction::kPause;
    case SDLK_F11:
      return KeyAction::kFullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // KMOD_ALT covers both Alt keys, and testing its bits ignores Caps Lock or Num Lock, which
      // an equality test would not.
      return (mod & KMOD_ALT) ? KeyAction::kFullscreen : KeyAction::kMain;
    case SDLK_SPACE:
      return KeyAction::kMain;
    default:
      return KeyAction::kNone;
  }
}

// The lists are built on the first call and live until exit, so the returned reference stays
// valid. Their views own no text, so WordsOf must hand out strings that live as long.
const std::vector<std::string_view>& ButtonNamesFor(KeyAction action) {
  static const std::vector<std::string_view> kNone;
  static const std::vector<std::string_view> kTauntHigh{duel::WordsOf(duel::Height::kHigh).tauntToggle};
  static const std::vector<std::string_view> kTauntMid{duel::WordsOf(duel::Height::kMid).tauntToggle};
  static const std::vector<std::string_view> kTauntLow{duel::WordsOf(duel::Height::kLow).tauntToggle};
  static const std::vector<std::string_view> kAttackHigh{duel::WordsOf(duel::Height::kHigh).attackToggle};
  static const std::vector<std::string_view> kAttackMid{duel::WordsOf(duel::Height::kMid).attackToggle};
  static const std::vector<std::string_view> kAttackLow{duel::WordsOf(duel::Height::kLow).attackToggle};
  // Out of a pause menu first, else into one.
  static const std::vector<std::string_view> kPause{"resumeButton", "pauseButton"};
  // The main button of each screen, by the names the scenes give them.
  static const std::vector<std::string_view> kMain{
      "closeAdButton", "resumeButton", "nextButton", "continueButton", "playButton",
      "startButton",   "okButton",     "yesButton",  "submitButton",   "retryButton",
      "easyButton",    "hitoriButton", "dojoButton", "backButton",     "mainMenuButton",
  };
  switch (action) {
    case KeyAction::kTauntHigh:
      return kTauntHigh;
    case KeyAction::kTauntMid:
      return kTauntMid;
    case KeyAction::kTauntLow:
      return kTauntLow;
    case KeyAction::kAttackHigh:
      return kAttackHigh;
    case KeyAction::kAttackMid:
      return kAttackMid;
    case KeyAction::kAttackLow:
      return kAttackLow;
    case KeyAction::kPause:
      return kPause;
    case KeyAction::kMain:
      return kMain;
    case KeyAction::kNone:
    case KeyAction::kFullscreen:
      break;
  }
  return kNone;
}

// Nothing ties this text to ActionForKey: a key changed there must be changed here by hand.
const char* ShortcutHelp() {
  return "  Q / A / Z          taunt high / mid / low\n"
         "  E / D / C, arrows  attack high / mid / low (up, right, down)\n"
         "  Esc or P           pause, or resume from the pause menu\n"
         "  Enter or Space     the screen's main button\n"
         "  F11 or Alt+Enter   fullscreen\n";
}

}  // namespace client
