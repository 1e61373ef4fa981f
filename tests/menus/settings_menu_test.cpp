/*
 * Works the Settings screen through its buttons and compares the labels with what the audio
 * manager holds and the settings store keeps. FakeControls plays the window's part, with the
 * fullscreen state and the key bindings, and raises a revision number at each change made through
 * its methods. Open() provides it before loading the scene, or leaves it out to show the screen
 * without a window. Changes made by a button show at once in most checks here, while those made
 * behind the screen's back are given a frame first.
 */
#include "menus/settings_menu.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "menus/menu_fixture.h"
#include "platform/input/player_controls.h"
#include "platform/ui/text_label.h"

namespace {

// The window's side of the screen, as the settings screen sees it.
class FakeControls : public platform::PlayerControls {
 public:
  bool Fullscreen() const override { return fullscreen; }
  void SetFullscreen(bool on) override {
    fullscreen = on;
    ++revision;
  }
  int ActionCount() const override { return static_cast<int>(keys.size()); }
  std::string ActionLabel(int action) const override { return "ACTION " + std::to_string(action); }
  std::string KeyLabel(int action) const override { return keys[static_cast<std::size_t>(action)]; }
  // Only notes which action waits; the key itself comes later through KeyPressed().
  void StartRebinding(int action) override {
    rebinding = action;
    ++revision;
  }
  int Rebinding() const override { return rebinding; }
  void ResetKeys() override {
    keys = {"Q", "A", "Z"};
    ++revision;
  }
  int Revision() const override { return revision; }
  // The window takes the player's key.
  void KeyPressed(const std::string& key) {
    // An action must be waiting here: rebinding picks the slot to write, and its resting value of
    // -1 is no slot.
    keys[static_cast<std::size_t>(rebinding)] = key;
    rebinding = -1;
    ++revision;
  }

  bool fullscreen = false;
  std::vector<std::string> keys{"Q", "A", "Z"};
  // The index of the action that waits for a key, or -1 when none does.
  int rebinding = -1;
  int revision = 0;
};

class SettingsMenuTest : public menus_test::MenuTest {
 protected:
  void Open(bool window = true) {
    // Provided ahead of Load so that the controls are there when the scene builds its rows.
    if (window) E().Provide<platform::PlayerControls>(&controls);
    Load("Settings");
    Frames(1);
  }
  // A missing object is reported as a failure, a missing label is not; both give an empty string,
  // so the test can run on.
  std::string Text(const std::string& name) {
    auto* o = Obj(name);
    EXPECT_NE(o, nullptr) << name;
    auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
    return label ? label->text : "";
  }
  core::AudioManager& Audio() { return *core::AudioManager::instance.get(E()); }
  FakeControls controls;
};

TEST_F(SettingsMenuTest, VolumeButtonsStepTheLevelsWithinZeroToFullAndKeepThem) {
  struct Case {
    const char* button;
    int presses;
    float music, effects;
    const char* musicShown;
    const char* effectsShown;
  };
  // Starting at full, each press moves a level by a tenth: three down give 0.7, shown as "70%".
  // Twelve down would pass zero and two up would pass one, so those hold at the ends.
  const Case cases[] = {
      {"musicDownButton", 3, 0.7f, 1.0f, "70%", "100%"},
      {"effectsDownButton", 12, 1.0f, 0.0f, "100%", "0%"},  // stops at silence
      {"musicUpButton", 2, 1.0f, 1.0f, "100%", "100%"},     // and at full
  };
  for (const auto& c : cases) {
    Open();
    // Puts both levels back to full, so that a case doesn't start from what the one before left.
    Audio().SetLevels(1, 1, false);
    for (int i = 0; i < c.presses; ++i) Tap(c.button);
    // Repeated steps of a tenth are not exact in a float, hence the tolerance; the shown
    // percentage must match exactly all the same.
    EXPECT_NEAR(Audio().musicVolume, c.music, 1e-4) << c.button;
    EXPECT_NEAR(Audio().effectsVolume, c.effects, 1e-4) << c.button;
    EXPECT_NEAR(settings.GetFloat(core::AudioManager::kMusicVolumeKey), c.music, 1e-4) << c.button;
    EXPECT_NEAR(settings.GetFloat(core::AudioManager::kEffectsVolumeKey), c.effects, 1e-4) << c.button;
    EXPECT_EQ(Text("musicValue"), c.musicShown) << c.button;
    EXPECT_EQ(Text("effectsValue"), c.effectsShown) << c.button;
  }
}

TEST_F(SettingsMenuTest, StoredLevelsAreReadAndADamagedOneFallsBackWithALogLine) {
  // An old settings file, from before the levels were kept: full volume.
  Open();
  EXPECT_EQ(Audio().musicVolume, 1);
  EXPECT_EQ(Audio().effectsVolume, 1);
  EXPECT_FALSE(Audio().muted);
  struct Case {
    const char* what;
    float storedMusic, storedEffects;
    int storedMute;
    float music, effects;
    bool muted;
    std::size_t logLines;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each damaged value costs one log line and falls back on its own. With 5, -1 and a mute of 7
  // that makes three lines, full volume and sound on; in the last case only the music falls back
  // and the effects keep 0.5.
  const Case cases[] = {
      {"set levels", 0.3f, 0.6f, 1, 0.3f, 0.6f, true, 0},
      {"silence", 0, 0, 0, 0, 0, false, 0},
      {"out of range", 5, -1, 7, 1, 1, false, 3},
      {"not a number", nan, 0.5f, 0, 1, 0.5f, false, 1},
  };
  for (const auto& c : cases) {
    settings.SetFloat(core::AudioManager::kMusicVolumeKey, c.storedMusic);
    settings.SetFloat(core::AudioManager::kEffectsVolumeKey, c.storedEffects);
    settings.SetInt(core::AudioManager::kMutedKey, c.storedMute);
    // The log is not emptied between cases, so the lines are counted from here.
    const std::size_t before = device.LogLines().size();
    Audio().LoadLevels();
    EXPECT_NEAR(Audio().musicVolume, c.music, 1e-6) << c.what;
    EXPECT_NEAR(Audio().effectsVolume, c.effects, 1e-6) << c.what;
    EXPECT_EQ(Audio().muted, c.muted) << c.what;
    EXPECT_EQ(device.LogLines().size() - before, c.logLines) << c.what;
  }
  EXPECT_EQ(device.LogLines().back(), "Stored musicVolume is not a level from 0 to 1; using 1");
  // A level written as a whole number (a hand-edited file) is no level.
  settings.SetInt(core::AudioManager::kEffectsVolumeKey, 1);
  // The fallback is also 1, so the level alone can't tell a refusal from an accepted value; the
  // log line does. The stored music is still not a number, so the effects line has to come after
  // the one for music.
  Audio().LoadLevels();
  EXPECT_EQ(Audio().effectsVolume, 1);
  EXPECT_EQ(device.LogLines().back(), "Stored effectsVolume is not a level from 0 to 1; using 1");
}

TEST_F(SettingsMenuTest, MuteAndFullscreenToggleAndShowWhatTheyAre) {
  Open();
  EXPECT_EQ(Text("muteButton"), "SOUND: ON");
  Tap("muteButton");
  EXPECT_TRUE(Audio().muted);
  EXPECT_EQ(settings.GetInt(core::AudioManager::kMutedKey), 1);
  EXPECT_EQ(Text("muteButton"), "SOUND: MUTED");
  EXPECT_EQ(Text("fullscreenButton"), "FULLSCREEN: OFF");
  Tap("fullscreenButton");
  EXPECT_TRUE(controls.fullscreen);
  EXPECT_EQ(Text("fullscreenButton"), "FULLSCREEN: ON");
  // A change made elsewhere (F11) shows too.
  controls.SetFullscreen(false);
  // This change didn't come from the button, so the label is read only after the screen has had a
  // frame to notice it.
  Frames(1);
  EXPECT_EQ(Text("fullscreenButton"), "FULLSCREEN: OFF");
}

TEST_F(SettingsMenuTest, AKeysButtonWaitsForTheKeyAndShowsItOnceTaken) {
  Open();
  // The fake has three keys, so the rows are numbered 0 to 2 and a row 3 must not exist.
  ASSERT_NE(Obj("keyButton2"), nullptr);
  EXPECT_EQ(Obj("keyButton3"), nullptr) << "one row per action of the controls";
  EXPECT_EQ(Text("keyAction1"), "ACTION 1");
  EXPECT_EQ(Text("keyButton1"), "A");
  Tap("keyButton1");
  EXPECT_EQ(controls.rebinding, 1);
  Frames(1);
  EXPECT_EQ(Text("keyButton1"), "PRESS A KEY");
  EXPECT_NE(Text("keysNote").find("ACTION 1"), std::string::npos);
  controls.KeyPressed("K");
  Frames(1);
  EXPECT_EQ(Text("keyButton1"), "K");
  Tap("resetKeysButton");
  EXPECT_EQ(Text("keyButton1"), "A");
  // Leaving while a key is awaited gives the wait up.
  Tap("keyButton0");
  Tap("backButton");
  // Checked before the swipe ends, as the wait is given up on the tap itself. Of the methods the
  // controls interface offers here, StartRebinding() is the one that sets this field, so it is
  // called with -1.
  EXPECT_EQ(controls.rebinding, -1);
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "MoreMenu");
}

TEST_F(SettingsMenuTest, WithoutAWindowOnlyTheLevelsShow) {
  Open(false);
  // The two buttons exist but are hidden, since Active() would fail on a missing object; the key
  // rows are not built at all.
  EXPECT_FALSE(Active("fullscreenButton"));
  EXPECT_FALSE(Active("resetKeysButton"));
  EXPECT_EQ(Obj("keyButton0"), nullptr);
  EXPECT_TRUE(Active("musicUpButton"));
  EXPECT_NE(Text("keysNote").find("window"), std::string::npos);
}

TEST_F(SettingsMenuTest, TheMoreMenuLeadsHere) {
  Load("MoreMenu");
  Frames(1);
  Tap("settingsButton");
  // The menu's own buttons go away at the tap, before the swipe has brought the new scene.
  EXPECT_FALSE(Active("playButton"));
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "Settings");
}

}  // namespace
