/*
 * Checks the More menu, which logs in by itself on its first frame and uses the answer to choose
 * between two rank buttons. The placeholder stands until an account with a display name is
 * reported, and a failed login leaves both buttons as they were. The other tests press the menu's
 * buttons, which hide the menu and swipe to a scene, except for the chat link, which opens a page
 * in place, and exit, which quits after the swipe.
 */
#include "menus/more_menu.h"

#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "menus/web_pages.h"
#include "platform/backend/backend_error.h"

namespace {

using Kind = platform::FakeBackendService::Kind;

class MoreMenuTest : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    Load("MoreMenu");
    Frames(1);
  }
  // Returns the index of the latest login, which after a reload is that of the newly opened
  // screen. Without one the expectation fails and 0 is returned, so the caller goes on instead of
  // reading an empty optional.
  std::size_t Login() {
    auto call = backend.LastCall(Kind::kLogin);
    EXPECT_TRUE(call.has_value());
    return call.value_or(0);
  }
};

TEST_F(MoreMenuTest, LogsInOnItsFirstFrameAskingForTheProfile) {
  ASSERT_EQ(backend.calls().size(), 1u);
  const auto& call = backend.calls()[0];
  EXPECT_EQ(call.kind, Kind::kLogin);
  EXPECT_EQ(call.login.customId, device.UniqueIdentifier());
  EXPECT_TRUE(call.login.createAccount);
  ASSERT_TRUE(call.login.infoRequestParameters.has_value());
  EXPECT_TRUE(call.login.infoRequestParameters->getPlayerProfile);
  // Until the answer, the placeholder stands.
  EXPECT_TRUE(Active("fakeRankButton"));
  EXPECT_FALSE(Active("rankButton"));
}

TEST_F(MoreMenuTest, TheRankButtonShowsOnlyForAnAccountWithADisplayName) {
  struct Case {
    std::optional<platform::PlayerProfile> profile;
    bool rank;
  };
  // An empty name still counts as a name; a name left unset and a missing profile both keep the
  // placeholder.
  const Case cases[] = {{platform::PlayerProfile{std::string("Kenji")}, true},
                        {platform::PlayerProfile{std::string()}, true},
                        {platform::PlayerProfile{std::nullopt}, false},
                        {std::nullopt, false}};
  for (const auto& c : cases) {
    Load("MoreMenu");
    Frames(1);
    // Start from the opposite of what the answer should leave.
    Obj("rankButton")->SetActive(!c.rank);
    Obj("fakeRankButton")->SetActive(c.rank);
    platform::LoginResult result;
    result.profile = c.profile;
    backend.SucceedLogin(Login(), result);
    Frames(1);
    EXPECT_TRUE(Has(NewLog(), "Successful login/account create!"));
    EXPECT_EQ(Active("rankButton"), c.rank);
    EXPECT_EQ(Active("fakeRankButton"), !c.rank);
  }
}

TEST_F(MoreMenuTest, OfflineTheRankButtonsStayAsTheSceneSetThemAndTheErrorIsLogged) {
  backend.Fail(Login(), platform::BackendError("", 0, "ConnectionFailed", "no route to the backend"));
  Frames(1);
  auto log = NewLog();
  // Two lines are needed before size() - 2 can be used as an index, as the subtraction is unsigned
  // and would wrap.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Error while loggin in/creating account!");
  EXPECT_NE(log.back().find("no route to the backend"), std::string::npos);
  EXPECT_TRUE(Active("fakeRankButton"));
  EXPECT_FALSE(Active("rankButton"));
}

TEST_F(MoreMenuTest, EachMenuButtonHidesTheMenuAndSwipesToItsScreen) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"playButton", "ModeSelect"},
                        {"dojoButton", "DojoOrRules"},
                        {"creditsButton", "Credits"},
                        {"rankButton", "LeaderboardSelect"}};
  for (const auto& c : cases) {
    Load("MoreMenu");
    Frames(1);
    // Without a login answer this button is hidden and could not be tapped, and its absence below
    // would prove nothing.
    Obj("rankButton")->SetActive(true);
    Tap(c.button);
    for (const char* b :
         {"playButton", "dojoButton", "fakeRankButton", "rankButton", "creditsButton", "socialButton", "exitButton"}) {
      EXPECT_FALSE(Active(b)) << c.button << " left " << b;
    }
    EXPECT_TRUE(Active("screenSwipe"));
    FinishSwipe();
    EXPECT_EQ(E().CurrentSceneName(), c.scene) << c.button;
  }
}

TEST_F(MoreMenuTest, TheChatGroupLinkOpensThePageAndStaysOnTheMenu) {
  Tap("socialButton");
  ASSERT_EQ(device.OpenedUrls().size(), 1u);
  EXPECT_EQ(device.OpenedUrls()[0], menus::ChatGroupInviteUrl());
  EXPECT_TRUE(Active("socialButton"));
  EXPECT_FALSE(Active("screenSwipe"));
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "MoreMenu");
}

TEST_F(MoreMenuTest, ExitSwipesThenQuitsTheGameSavingTheSettings) {
  // An unsaved change is made first, so that Dirty() turning false at the end shows that quitting
  // saved it.
  settings.SetInt("ShownRules", 1);
  ASSERT_TRUE(settings.Dirty());
  Tap("exitButton");
  EXPECT_FALSE(device.QuitRequested());  // not before the swipe
  EXPECT_TRUE(Active("screenSwipe"));
  Run(0.6f);
  EXPECT_TRUE(device.QuitRequested());
  EXPECT_TRUE(Has(NewLog(), "Game Quit"));
  EXPECT_FALSE(settings.Dirty());
}

}  // namespace
