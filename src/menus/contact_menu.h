#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace menus {

// The contact page: the studio's outside pages, and back to the More menu
// (which ends any local run).
class ContactMenu : public platform::Behaviour<ContactMenu> {
 public:
  static constexpr const char* kTypeName = "ContactMenu";

  void Back();
  void LoadMoreMenuScene();
  void Email();
  void Instagram();
  void Twitter();

  static void Bind(platform::Binder<ContactMenu>& b) {
    b.Op("Back", &ContactMenu::Back)
        .Op("LoadMoreMenuScene", &ContactMenu::LoadMoreMenuScene)
        .Op("Email", &ContactMenu::Email)
        .Op("Instagram", &ContactMenu::Instagram)
        .Op("Twitter", &ContactMenu::Twitter)
        .Field("moreMenuScene", &ContactMenu::moreMenuScene)
        .Field("loadTime", &ContactMenu::loadTime);
  }

  platform::Ref<platform::GameObject> mailButton, twitterButton, instaButton, backButton, screenSwipe;
  std::string moreMenuScene;
  float loadTime = 0.5f;
};

}  // namespace menus
