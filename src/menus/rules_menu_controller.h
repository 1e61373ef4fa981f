#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace menus {

// The seven rules pages, each a text panel and a character panel, walked
// forward one page per call; leaving returns to the main menu.
class Rules_MenuController : public platform::Behaviour<Rules_MenuController> {
 public:
  static constexpr const char* kTypeName = "Rules_MenuController";
  static constexpr int kPages = 7;

  void Start() override;

  void NextToPageTwo() { NextToPage(2); }
  void NextToPageThree() { NextToPage(3); }
  void NextToPageFour() { NextToPage(4); }
  void NextToPageFive() { NextToPage(5); }
  void NextToPageSix() { NextToPage(6); }
  void NextToPageSeven() { NextToPage(7); }
  void TransitionToMainMenu();
  void ExitToMenu() { TransitionToMainMenu(); }
  void LoadMainMenu();

  static void Bind(platform::Binder<Rules_MenuController>& b);

  using Object = platform::Ref<platform::GameObject>;
  Object textPage01, textPage02, textPage03, textPage04, textPage05, textPage06, textPage07;
  Object charPage01, charPage02, charPage03, charPage04, charPage05, charPage06, charPage07;
  Object backgroundImage;
  Object screenSwipe;
  float loadTime = 0.5f;
  std::string mainMenuScene;

 private:
  // Hides page n - 1 and shows page n (2 to 7).
  void NextToPage(int n);
  Object& TextPage(int n);
  Object& CharPage(int n);
};

}  // namespace menus
