/*
 * Turns a key into an action, and an action into the names of the objects to press on a scene. The
 * first half is KeyBindings, which holds one key per row of kRows and moves them to and from the
 * stored settings as integers. The second half reads the screen flow table once, on first use,
 * into lists ordered by priority, and ButtonNamesFor picks among them. Neither half presses
 * anything; the caller goes through the names.
 */
#include "client/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <map>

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
  // Zero is SDLK_UNKNOWN, and a stored number can be negative.
  if (key <= 0) return false;
  const char* name = SDL_GetKeyName(key);
  // The round trip rejects codes that merely share a name with a real key: 81 ('Q') is named "Q",
  // but that name leads back to 113 (SDLK_q), so 113 passes and 81 does not.
  return name && *name && SDL_GetKeyFromName(name) == key;
}

}  // namespace

std::string KeyBindings::NameOf(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of a non-ASCII name can be.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.empty() ? "?" : name;
}

KeyAction KeyBindings::ActionFor(SDL_Keycode key, Uint16 mod) const {
  // Fixed keys are matched before the rows, so no binding can take them over. KMOD_ALT covers both
  // the left and the right Alt.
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
  // Rows come before the arrow fallback below: with Up bound to the pause row, Up gives kPause and
  // no longer kAttackHigh.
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
    // Has to run before `mine` is overwritten, as it hands over the row's old key. With Q on row 0
    // and E on row 3, Bind(0, SDLK_e) leaves E on row 0 and Q on row 3. Binding a row to the key
    // it already has changes nothing and still returns true.
    if (&other != &mine && other == key) other = mine;
  }
  mine = key;
  return true;
}

void KeyBindings::Load(const platform::StoredSettings& store, const LogFn& log) {
  // Rows skipped or refused in the loop keep the default set here.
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
  // Writes every row, including those still on their default.
  for (int i = 0; i < kCount; ++i)
    store.SetInt(kRows[static_cast<std::size_t>(i)].storedKey, keys_[static_cast<std::size_t>(i)]);
}

KeyAction ActionForKey(SDL_Keycode key, Uint16 mod) {
  // Built on the first call and never changed, so the player's own bindings have no effect here.
  static const KeyBindings kDefaults;
  return kDefaults.ActionFor(key, mod);
}

namespace {

using Names = std::vector<std::string_view>;

// What Enter, Esc and P press on one screen, read from its flow row.
struct ScreenKeys {
  // These are views, so the text behind the flow table's names must outlive the static lists built
  // from them.
  Names forward, back, pause;
};

void Append(Names& to, const Names& names) {
  for (std::string_view n : names) {
    // A name already present keeps its earlier place, since position is priority: {B, C} appended
    // to {A, B} gives {A, B, C}.
    if (std::find(to.begin(), to.end(), n) == to.end()) to.push_back(n);
  }
}

ScreenKeys KeysOf(const scenes::flow::Screen& screen) {
  namespace flow = scenes::flow;
  ScreenKeys keys;
  // The order of the appends in this function decides which button wins when several are active.
  Append(keys.forward, flow::AdPopUp().forward);
  Append(keys.back, flow::AdPopUp().back);
  for (const flow::PopUp& p : screen.popUps) {
    Append(keys.forward, p.forward);
    Append(keys.back, p.back);
  }
  if (screen.pausePanel) {
    // Out of the pause menu first, else into it.
    keys.pause = {flow::kResumeButton, flow::kPauseButton};
    // The pause panel adds only its resume button to the forward list, while back gets both names
    // and so can also open the panel.
    Append(keys.forward, {flow::kResumeButton});
    Append(keys.back, keys.pause);
  }
  Append(keys.forward, screen.forward);
  Append(keys.back, screen.back);
  return keys;
}

// The merged lists serve a scene name that has no entry of its own.
struct AllKeys {
  std::map<std::string_view, ScreenKeys, std::less<>> byScene;
  ScreenKeys anyScene;  // every screen's, in the table's order
};

const AllKeys& Keys() {
  static const AllKeys keys = [] {
    AllKeys all;
    for (const scenes::flow::Screen& s : scenes::flow::Screens()) {
      ScreenKeys k = KeysOf(s);
      // The merging must come before the move below, which empties `k`. If two rows had the same
      // scene name, emplace would keep the first, though both would add to the merged lists.
      Append(all.anyScene.forward, k.forward);
      Append(all.anyScene.back, k.back);
      Append(all.anyScene.pause, k.pause);
      all.byScene.emplace(s.scene, std::move(k));
    }
    return all;
  }();
  return keys;
}

}  // namespace

const std::vector<std::string_view>& ButtonNamesFor(KeyAction action, std::string_view scene) {
  // The lists are static because the function returns references to them. Taunts and attacks use
  // the same name on any scene; only pause, forward and back depend on the flow table.
  static const Names kNone;
  static const Names kTauntHigh{duel::WordsOf(duel::Height::kHigh).tauntToggle};
  static const Names kTauntMid{duel::WordsOf(duel::Height::kMid).tauntToggle};
  static const Names kTauntLow{duel::WordsOf(duel::Height::kLow).tauntToggle};
  static const Names kAttackHigh{duel::WordsOf(duel::Height::kHigh).attackToggle};
  static const Names kAttackMid{duel::WordsOf(duel::Height::kMid).attackToggle};
  static const Names kAttackLow{duel::WordsOf(duel::Height::kLow).attackToggle};
  const AllKeys& all = Keys();
  const auto it = all.byScene.find(scene);
  const ScreenKeys& keys = it == all.byScene.end() ? all.anyScene : it->second;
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
      return keys.pause;
    case KeyAction::kMain:
      return keys.forward;
    case KeyAction::kBack:
      return keys.back;
    case KeyAction::kNone:
    case KeyAction::kFullscreen:
      break;
  }
  return kNone;
}

const scenes::flow::BackGesture* BackGestureOn(std::string_view scene) {
  const scenes::flow::Screen* s = scenes::flow::Find(scene);
  // Points into the flow table's own entry rather than a copy; an unknown scene gives nullptr too.
  return s && s->backGesture ? &*s->backGesture : nullptr;
}

const char* ShortcutHelp() {
  // Fixed text, not built from kRows: a changed default has to be edited here as well, and the
  // player's own keys do not appear.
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
