/*
 * Checks the rules scene, a walk through seven numbered pages, and the menu that leads to it. Each
 * page has a text panel and a character panel that show together, and its next button swaps in the
 * following pair, until the done button on page seven swipes to the main menu. Sound is checked as
 * well: dojo ambience starts with the first frame and stops on leaving, and each page's character
 * plays cues.
 */
#include "menus/rules_menu_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/dojo_or_rules_menu_controller.h"
#include "menus/menu_fixture.h"
#include "platform/ui/text_label.h"

namespace {

class RulesTest : public menus_test::MenuTest {
 protected:
  // Object names carry two digits, so Page("textPage", 3) gives textPage03.
  static std::string Page(const char* kind, int n) { return kind + std::string(n < 10 ? "0" : "") + std::to_string(n); }
  // Returns the visible page, or 0 when none is, and fails the test if a page is half shown or two
  // overlap.
  int ShownPage() {
    int shown = 0;
    for (int n = 1; n <= 7; ++n) {
      const bool text = Active(Page("textPage", n)), chars = Active(Page("charPage", n));
      EXPECT_EQ(text, chars) << "page " << n << " shows only one of its panels";
      if (text) {
        EXPECT_EQ(shown, 0) << "two pages at once";
        shown = n;
      }
    }
    return shown;
  }
  bool DojoAmbiencePlaying() {
    auto* audio = core::AudioManager::instance.get(E());
    return audio->dojoAmbience01->isPlaying() || audio->dojoAmbience02->isPlaying() ||
           audio->dojoAmbience03->isPlaying();
  }
};

TEST_F(RulesTest, OpensOnPageOneWithTheDojoAmbience) {
  Load("Rules");
  EXPECT_EQ(ShownPage(), 1);
  EXPECT_FALSE(DojoAmbiencePlaying());
  Frames(1);
  EXPECT_TRUE(DojoAmbiencePlaying());
  EXPECT_TRUE(Active("backgroundImage"));
}

TEST_F(RulesTest, TheNextButtonsWalkThePagesInOrderAndTheLastReturnsToTheMainMenu) {
  Load("Rules");
  Frames(1);
  // Stops at 6, since the last page has doneButton in place of a next button.
  for (int n = 1; n < 7; ++n) {
    ASSERT_EQ(ShownPage(), n);
    // Every page teaches something.
    EXPECT_GT(Obj(Page("rulesText", n))->GetComponent<platform::TextLabel>()->text.size(), 80u);
    Tap(Page("nextButton", n));
  }
  ASSERT_EQ(ShownPage(), 7);
  Tap("doneButton");
  EXPECT_EQ(ShownPage(), 0);
  EXPECT_FALSE(Active("backgroundImage"));
  EXPECT_TRUE(Active("screenSwipe"));
  EXPECT_FALSE(DojoAmbiencePlaying());
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

TEST_F(RulesTest, TheRuleTextsTeachTheCombatRule) {
  Load("Rules");
  std::string all;
  // The line break keeps a phrase from matching across the end of one page and the start of the
  // next.
  for (int n = 1; n <= 7; ++n) all += Obj(Page("rulesText", n))->GetComponent<platform::TextLabel>()->text + "\n";
  for (const char* phrase : {"MID beats HIGH", "HIGH beats LOW", "LOW beats MID", "taunt", "tell", "1ST DAN", "5TH DAN",
                             "10TH DAN", "SHIKATSU"}) {
    EXPECT_NE(all.find(phrase), std::string::npos) << phrase;
  }
}

TEST_F(RulesTest, ExitFromAnEarlierPageHidesOnlyTheLastPageAndTheBackground) {
  Load("Rules");
  Frames(1);
  Tap("nextButton01");
  Tap("nextButton02");
  Tap("exitButton");
  EXPECT_TRUE(Active("textPage03"));
  EXPECT_TRUE(Active("charPage03"));
  EXPECT_FALSE(Active("backgroundImage"));
  EXPECT_FALSE(DojoAmbiencePlaying());
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

TEST_F(RulesTest, TheCharacterOfEachPagePlaysItsSoundCues) {
  Load("Rules");
  Frames(1);
  for (int n = 1; n <= 7; ++n) {
    if (n > 1) Tap(Page("nextButton", n - 1));
    auto* audio = core::AudioManager::instance.get(E());
    std::uint32_t before = 0;
    // Play counts are summed over the whole table, so a cue that starts and ends within the 3 s
    // still counts, whichever one it is.
    for (auto& s : audio->sfx) before += s->PlayCount();
    Run(3.0f);
    std::uint32_t after = 0;
    for (auto& s : audio->sfx) after += s->PlayCount();
    EXPECT_GT(after, before) << "page " << n;
  }
}

TEST_F(RulesTest, DojoOrRulesLeadsToEitherAndTheRulesWayStopsTheMenuMusic) {
  struct Case {
    const char* button;
    const char* scene;
    bool musicAfter;
  };
  const Case cases[] = {{"dojoButton", "Dojo", true}, {"rulesButton", "Rules", false}};
  for (const auto& c : cases) {
    Load("DojoOrRules");
    Frames(1);
    core::AudioManager::instance.get(E())->PlayMainMenuMusic();
    Tap(c.button);
    EXPECT_FALSE(Active("menuButtons"));
    EXPECT_TRUE(Active("screenSwipe"));
    FinishSwipe();
    EXPECT_EQ(E().CurrentSceneName(), c.scene);
    // The new scene gets two frames, in which its own start-up code could change the music.
    Frames(2);
    EXPECT_EQ(MusicPlaying(), c.musicAfter) << c.button;
  }
}

}  // namespace
