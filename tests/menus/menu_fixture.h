#pragma once

// The fixture of the menu and ad tests: the game engine with a fake backend
// and a fake ad service, stub scenes for the screens other parts of the game
// build (for the test's life only), and short ways to find, tap and read what
// a screen shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "platform/ads/fake_ad_service.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "support/game_test.h"

namespace menus_test {

// Screens of other parts of the game that the menus lead to; the tests only
// need to see that they are loaded.
inline const std::vector<std::string>& ForeignScenes() {
  static const std::vector<std::string> names = {"DifficultySelect",   "Arena", "Dojo", "LeaderboardSelect",
                                                 "OnlinePlayerSelect", "Quest"};
  return names;
}

class MenuTest : public testing_support::GameTest {
 protected:
  MenuTest() {
    for (const auto& name : ForeignScenes()) {
      stubs_.emplace_back(name, [](platform::Engine& e) { e.CreateObject("stubScene"); });
    }
    E().Provide<platform::BackendService>(&backend);
    E().AddPolledService(&backend);
    E().Provide<platform::AdService>(&ads);
    E().AddPolledService(&ads);
  }

  platform::GameObject* Obj(const std::string& name) { return E().Find(name, true); }
  bool Active(const std::string& name) {
    auto* o = Obj(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o && o->activeInHierarchy();
  }
  // A player's tap: the button must be on screen and do something.
  void Tap(const std::string& name) {
    auto* o = E().Find(name, false);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    auto* button = o->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr) << name << " has no button";
    ASSERT_TRUE(button->Press()) << name << " did nothing";
  }
  template <class T>
  T& The() {
    T* c = E().FindFirst<T>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Log lines written since the last call.
  std::vector<std::string> NewLog() { return device.TakeNewLogLines(); }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Any effect of the table in [first, last] playing.
  bool CuePlaying(int first, int last) {
    auto* audio = core::AudioManager::instance.get(E());
    if (!audio) return false;
    for (int i = first; i <= last; ++i) {
      if (auto* s = audio->sfx[static_cast<std::size_t>(i)].get(); s && s->isPlaying()) return true;
    }
    return false;
  }
  bool MusicPlaying() {
    auto* audio = core::AudioManager::instance.get(E());
    return audio && audio->mainMenuMusic && audio->mainMenuMusic->isPlaying();
  }
  // Past the swipe's 0.5 s and the load at the end of that frame.
  void FinishSwipe() { Run(0.6f); }

  platform::FakeBackendService backend;
  platform::FakeAdService ads;

 private:
  std::deque<platform::SceneCatalog::ScopedOverride> stubs_;
};

}  // namespace menus_test
