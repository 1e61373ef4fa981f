/*
 * Tests the keys a player can rebind, at two levels. KeyBindings maps keys to actions and loads
 * stored choices; WindowControls builds on it, waiting for the next key while an action is being
 * rebound and keeping the result in a settings store. The rules checked are that a key serves one
 * action, that the fixed keys cannot be taken, and that an unusable stored key gives way to the
 * default.
 */
#include "client/key_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/window_controls.h"
#include "platform/storage/file_settings.h"
#include "platform/storage/memory_settings.h"
#include "support/script_runner.h"

namespace {

using client::KeyAction;
using client::KeyBindings;

// Finds the index that Bind, KeyOf and StartRebinding take, so the tests do not depend on the
// order of the rows. Gives -1 for an action without a row.
int RowOf(KeyAction action) {
  for (int i = 0; i < KeyBindings::kCount; ++i) {
    if (KeyBindings::kRows[static_cast<std::size_t>(i)].action == action) return i;
  }
  return -1;
}

TEST(PlayerKeysTest, ABoundKeyMovesTheActionAndNoKeyDoesTwoThings) {
  KeyBindings keys;
  const int attackHigh = RowOf(KeyAction::kAttackHigh), tauntMid = RowOf(KeyAction::kTauntMid);
  ASSERT_TRUE(keys.Bind(attackHigh, SDLK_w));
  EXPECT_EQ(keys.ActionFor(SDLK_w, KMOD_NONE), KeyAction::kAttackHigh);
  EXPECT_EQ(keys.ActionFor(SDLK_e, KMOD_NONE), KeyAction::kNone) << "the old key lets go";
  // Taking another action's key swaps the two.
  ASSERT_TRUE(keys.Bind(attackHigh, SDLK_a));
  EXPECT_EQ(keys.ActionFor(SDLK_a, KMOD_NONE), KeyAction::kAttackHigh);
  // W, which attack high held until now, passes to the action that lost A, so neither is left
  // without a key.
  EXPECT_EQ(keys.ActionFor(SDLK_w, KMOD_NONE), KeyAction::kTauntMid);
  EXPECT_EQ(keys.KeyOf(tauntMid), SDLK_w);
  // The arrows attack until one is given to an action.
  EXPECT_EQ(keys.ActionFor(SDLK_UP, KMOD_NONE), KeyAction::kAttackHigh);
  // Up was an extra key for attack high beside its bound one; an explicit binding takes precedence
  // over that.
  ASSERT_TRUE(keys.Bind(RowOf(KeyAction::kPause), SDLK_UP));
  EXPECT_EQ(keys.ActionFor(SDLK_UP, KMOD_NONE), KeyAction::kPause);
}

TEST(PlayerKeysTest, EscapeEnterAndFullscreenCannotBeTaken) {
  const std::pair<SDL_Keycode, KeyAction> fixed[] = {
      {SDLK_ESCAPE, KeyAction::kBack},   {SDLK_AC_BACK, KeyAction::kBack},   {SDLK_RETURN, KeyAction::kMain},
      {SDLK_KP_ENTER, KeyAction::kMain}, {SDLK_F11, KeyAction::kFullscreen},
  };
  KeyBindings keys;
  for (const auto& [key, action] : fixed) {
    for (int row = 0; row < KeyBindings::kCount; ++row) EXPECT_FALSE(keys.Bind(row, key)) << SDL_GetKeyName(key);
    // Checked after the refused binds, so a refusal must also leave the fixed meaning in place.
    EXPECT_EQ(keys.ActionFor(key, KMOD_NONE), action) << SDL_GetKeyName(key);
  }
  EXPECT_FALSE(keys.Bind(0, 0x7fffffff)) << "no such key";
  EXPECT_EQ(keys.KeyOf(0), KeyBindings::kRows[0].byDefault);
}

TEST(PlayerKeysTest, AStoredKeyThatCannotBeUsedFallsBackToItsDefaultWithALogLine) {
  struct Case {
    const char* what;
    int stored;
    SDL_Keycode used;
  };
  // This row's default is Q, and no case stores Q itself, so a result of Q below means that the
  // stored key was refused.
  const int tauntHigh = RowOf(KeyAction::kTauntHigh);
  const Case cases[] = {
      {"a key", SDLK_k, SDLK_k},
      {"Escape", SDLK_ESCAPE, SDLK_q},
      {"no key at all", -5, SDLK_q},
      {"a number SDL cannot name", 0x40000fff, SDLK_q},
  };
  for (const auto& c : cases) {
    platform::MemorySettings store;
    store.SetInt(KeyBindings::kRows[static_cast<std::size_t>(tauntHigh)].storedKey, c.stored);
    std::vector<std::string> log;
    KeyBindings keys;
    keys.Load(store, [&log](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(keys.KeyOf(tauntHigh), c.used) << c.what;
    // A fallback logs exactly one line, and a usable key logs nothing.
    EXPECT_EQ(log.size(), c.used == SDLK_q ? 1u : 0u) << c.what;
  }
  // Two actions stored on one key: the second keeps its own default.
  platform::MemorySettings store;
  store.SetInt("keyTauntHigh", SDLK_k);
  store.SetInt("keyTauntMid", SDLK_k);
  std::vector<std::string> log;
  KeyBindings keys;
  keys.Load(store, [&log](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(keys.KeyOf(RowOf(KeyAction::kTauntMid)), SDLK_a);
  ASSERT_EQ(log.size(), 1u);
  // 107 is SDLK_k, the character code of k: the line gives the stored value as a number and the
  // replacement by name.
  EXPECT_EQ(log[0], "Stored keyTauntMid (107) is not a usable key; using A");
}

TEST(PlayerKeysTest, TheWindowsKeysAndFullscreenSurviveARestart) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "settings.json";
  bool full = false;
  // Each call makes new controls whose fullscreen switch and query work on the local full, so no
  // window is needed.
  auto controls = [&full] { return client::WindowControls([&full](bool on) { full = on; }, [&full] { return full; }); };
  {
    // The inner block is the first run: its store and controls are gone before the file is opened
    // again.
    platform::FileSettings store(file, nullptr);
    auto window = controls();
    window.Attach(store, nullptr);
    window.StartRebinding(RowOf(KeyAction::kAttackLow));
    // TakeKey tells whether the key was consumed, not whether it was bound: Enter is refused as a
    // binding, yet returns true and the wait goes on.
    EXPECT_TRUE(window.TakeKey(SDLK_RETURN)) << "Enter is not taken but still waited through";
    EXPECT_EQ(window.Rebinding(), RowOf(KeyAction::kAttackLow));
    EXPECT_TRUE(window.TakeKey(SDLK_v));
    EXPECT_EQ(window.Rebinding(), -1);
    EXPECT_FALSE(window.TakeKey(SDLK_b)) << "no action waits now";
    window.StartRebinding(RowOf(KeyAction::kPause));
    EXPECT_TRUE(window.TakeKey(SDLK_ESCAPE));
    EXPECT_EQ(window.KeyLabel(RowOf(KeyAction::kPause)), "P") << "Escape keeps the old key";
    window.SetFullscreen(true);
    store.Save();
  }
  // Cleared so that a stored fullscreen of true below cannot come from the flag the first run left
  // behind.
  full = false;
  platform::FileSettings store(file, nullptr);
  auto window = controls();
  window.Attach(store, nullptr);
  EXPECT_EQ(window.keys().ActionFor(SDLK_v, KMOD_NONE), KeyAction::kAttackLow);
  EXPECT_EQ(window.KeyLabel(RowOf(KeyAction::kAttackLow)), "V");
  EXPECT_TRUE(window.StoredFullscreen());
}

}  // namespace
