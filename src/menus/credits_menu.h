/*
 * Declares a page with a two-step exit: Back starts the transition, and LoadMoreMenuScene does the
 * loading.
 */
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace menus {

// The credits page; leaving it ends any local run.
class CreditsMenu : public platform::Behaviour<CreditsMenu> {
 public:
  static constexpr const char* kTypeName = "CreditsMenu";

  void Back();
  void LoadMoreMenuScene();

  static void Bind(platform::Binder<CreditsMenu>& b) {
    // Back refers to LoadMoreMenuScene by this string, so the two must stay equal.
    b.Op("Back", &CreditsMenu::Back)
        .Op("LoadMoreMenuScene", &CreditsMenu::LoadMoreMenuScene)
        .Field("moreMenuScene", &CreditsMenu::moreMenuScene)
        .Field("loadTime", &CreditsMenu::loadTime);
  }

  platform::Ref<platform::GameObject> creditsDisplay, backButton, screenSwipe;
  // Passed to the engine as it stands, so it must be set before Back is used.
  std::string moreMenuScene;
  float loadTime = 0.5f;
};

}  // namespace menus
