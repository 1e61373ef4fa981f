#include "client/key_bindings.h"

#include <cctype>

#include "duel/vocabulary.h"
#include "platform/storage/stored_settings.h"

namespace client {

KeyBindings::KeyBindings() { Reset(); }

void KeyBindings::Reset() {
  for (int i = 0; i < kCount; ++i) keys_[static_cast<std::size_t>(i)] = kRows[static_cast<std::size_t>(i)].byDefault;
}

bool KeyBindings::Reserved(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_F11:
      return true;
    default:
      return false;
  }
}

namespace {

// A key SDL can name and find again by that name: what a stored number must be.
bool Known(SDL_Keycode key) {
  if (key <= 0) return false;
  const char* name = SDL_GetKeyName(key);
  return name && *name && SDL_GetKeyFromName(name) == key;
}

}  // namespace

std::string KeyBindings::NameOf(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.empty() ? "?" : name;
}

KeyAction KeyBindings::ActionFor(SDL_Keycode key, Uint16 mod) const {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyAction::kBack;
    case SDLK_F11:
      return KeyAction::kFullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return (mod & KMOD_ALT) ? KeyAction::kFullscreen : KeyAction::kMain;
    default:
      break;
  }
  for (int i = 0; i < kCount; ++i) {
    if (keys_[static_cast<std::size_t>(i)] == key) return kRows[static_cast<std::size_t>(i)].action;
  }
  switch (key) {
    case SDLK_UP:
      return KeyAction::kAttackHigh;
    case SDLK_RIGHT:
      return KeyAction::kAttackMid;
    case SDLK_DOWN:
      return KeyAction::kAttackLow;
    default:
      return KeyAction::kNone;
  }
}

bool KeyBindings::Bind(int row, SDL_Keycode key) {
  if (row < 0 || row >= kCount || Reserved(key) || !Known(key)) return false;
  auto& mine = keys_[static_cast<std::size_t>(row)];
  for (auto& other : keys_) {
    if (&other != &mine && other == key) other = mine;
  }
  mine = key;
  return true;
}

void KeyBindings::Load(const platform::StoredSettings& store, const LogFn& log) {
  Reset();
  for (int i = 0; i < kCount; ++i) {
    const Row& row = kRows[static_cast<std::size_t>(i)];
    if (!store.HasKey(row.storedKey)) continue;
    const SDL_Keycode key = store.GetInt(row.storedKey);
    bool taken = false;
    for (int j = 0; j < i; ++j) taken = taken || keys_[static_cast<std::size_t>(j)] == key;
    if (Reserved(key) || !Known(key) || taken) {
      if (log)
        log(std::string("Stored ") + row.storedKey + " (" + std::to_string(key) + ") is not a usable key; using " +
            NameOf(row.byDefault));
      continue;
    }
    keys_[static_cast<std::size_t>(i)] = key;
  }
}

void KeyBindings::Store(platform::StoredSettings& store) const {
  for (int i = 0; i < kCount; ++i)
    store.SetInt(kRows[static_cast<std::size_t>(i)].storedKey, keys_[static_cast<std::size_t>(i)]);
}

KeyAction ActionForKey(SDL_Keycode key, Uint16 mod) {
  static const KeyBindings kDefaults;
  return kDefaults.ActionFor(key, mod);
}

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
  // The forward button of each screen, by the names the scenes give them;
  // never a way back.
  static const std::vector<std::string_view> kMain{
      "closeAdButton",    "resumeButton", "rulesNextButton", "rulesPlayButton", "yesButton",
      "submitNameButton", "submitButton", "nextButton",      "doneButton",      "continueButton",
      "playButton",       "localButton",  "easyButton",      "hitoriButton",    "dojoButton",
  };
  // The way back: a prompt's "No", out of the pause menu or into it, then the
  // screen's own back or exit.
  static const std::vector<std::string_view> kBack{
      "closeAdButton", "noButton", "resumeButton", "pauseButton", "backButton", "exitButton",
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
    case KeyAction::kBack:
      return kBack;
    case KeyAction::kNone:
    case KeyAction::kFullscreen:
      break;
  }
  return kNone;
}

bool BacksToMainMenu(std::string_view scene) {
  for (std::string_view s : {"DifficultySelect", "PlayerSelect", "DojoOrRules", "MoreMenu"}) {
    if (scene == s) return true;
  }
  return false;
}

const std::vector<std::string_view>& PromptBackNames() {
  static const std::vector<std::string_view> kPromptBack{"closeAdButton", "noButton"};
  return kPromptBack;
}

const char* ShortcutHelp() {
  return "  Q / A / Z          taunt high / mid / low\n"
         "  E / D / C, arrows  attack high / mid / low (up, right, down)\n"
         "  P                  pause, or resume from the pause menu\n"
         "  Esc                back (in a match: pause, or resume)\n"
         "  Enter or Space     the screen's forward button (Play, Next, Yes, ...)\n"
         "  F11 or Alt+Enter   fullscreen\n"
         "  arrows, Enter      walk a menu's buttons, press the one ringed\n"
         "  (the taunt, attack, pause and Space keys can be changed on the SETTINGS screen, from MORE)\n"
         "  gamepad: d-pad attacks high / mid / low (up, right, down) and walks menus; A forward, B back,\n"
         "           Y / X / left shoulder taunt high / mid / low, Start pauses\n";
}

}  // namespace client
