/*
 * Taps through the credits and contact pages and checks where each button leads, what it hides and
 * what becomes of the run. Buttons that leave start a swipe, and the new scene is current once
 * FinishSwipe has run. The buttons for outside pages hand an address to the device and keep the
 * scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "menus/contact_menu.h"
#include "menus/credits_menu.h"
#include "menus/menu_fixture.h"
#include "menus/web_pages.h"

namespace {

class CreditsContactTest : public menus_test::MenuTest {
 protected:
  core::GameManager& Gm() { return *core::GameManager::_instance.get(E()); }
  // Needs a loaded scene, because Gm() dereferences the instance.
  void StartRun() {
    Gm().hard = true;
    Gm().bossFight = true;
    Gm().wins = 2;
    Gm().selectedMai = true;
  }
};

TEST_F(CreditsContactTest, BackClearsTheRunHidesThePageAndReturnsToTheMoreMenu) {
  struct Case {
    const char* scene;
    std::vector<const char*> hidden;
  };
  const Case cases[] = {{"Credits", {"creditsDisplay", "backButton"}},
                        {"Contact", {"mailButton", "twitterButton", "instaButton", "backButton"}}};
  for (const auto& c : cases) {
    Load(c.scene);
    Frames(1);
    StartRun();
    Tap("backButton");
    // Just hard was set; checking all four also catches a clear that switches to another
    // difficulty.
    EXPECT_FALSE(Gm().easy || Gm().medium || Gm().hard || Gm().chaos) << c.scene;
    EXPECT_FALSE(Gm().bossFight) << c.scene;
    EXPECT_EQ(Gm().wins, 0) << c.scene;
    EXPECT_TRUE(Gm().selectedMai) << c.scene;  // the character is not part of the run
    // Checked before the swipe finishes, while the page's objects still exist.
    for (const char* name : c.hidden) EXPECT_FALSE(Active(name)) << c.scene << " " << name;
    EXPECT_TRUE(Active("screenSwipe"));
    FinishSwipe();
    EXPECT_EQ(E().CurrentSceneName(), "MoreMenu") << c.scene;
  }
}

TEST_F(CreditsContactTest, TheCreditsLeadToTheContactPage) {
  Load("Credits");
  Frames(1);
  EXPECT_TRUE(Active("creditsDisplay"));
  Tap("contactButton");
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "Contact");
}

TEST_F(CreditsContactTest, ContactButtonsOpenTheStudiosPagesWithoutLeaving) {
  struct Case {
    const char* button;
    std::string url;
  };
  const Case cases[] = {{"mailButton", menus::MailingListUrl()},
                        {"twitterButton", menus::ShortMessageProfileUrl()},
                        {"instaButton", menus::PhotoProfileUrl()}};
  Load("Contact");
  Frames(1);
  for (const auto& c : cases) {
    Tap(c.button);
    ASSERT_FALSE(device.OpenedUrls().empty());
    // The expected address comes from the same functions as in the table, so this checks which
    // page a button opens, not how the address reads.
    EXPECT_EQ(device.OpenedUrls().back(), c.url) << c.button;
  }
  EXPECT_EQ(device.OpenedUrls().size(), 3u);
  // Gives a scene change started by one of the taps time to show.
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "Contact");
}

TEST(WebPages, EveryAddressIsAPlainWebAddress) {
  for (const char* url : {menus::ChatGroupInviteUrl(), menus::MailingListUrl(), menus::PhotoProfileUrl(),
                          menus::ShortMessageProfileUrl()}) {
    // Judges the form of the address alone; nothing is opened.
    EXPECT_TRUE(platform::IsSafeWebAddress(url)) << url;
  }
}

}  // namespace
