#include "client/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "leaderboard/leaderboard_rows.h"
#include "offscreen.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "quest/map/node.h"
#include "quest/progress/quest_mode_manager.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

using client_test::DifferentShare;
using client_test::Offscreen;

class SceneRendererTest : public testing_support::GameTest {};

TEST(LetterboxTest, FitsTheLogicalScreenAndMapsBack) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  };
  // The smaller of the two axis ratios wins and the spare room is halved. For 2560x1080 that is
  // min(2, 1.5) = 1.5, a picture 1920 wide and 320 left on each side; for 1000x1000 it is 0.78125,
  // a picture 562.5 high and 218.75 above and below.
  const Case cases[] = {
      {1280, 720, 1, 0, 0}, {1920, 1080, 1.5f, 0, 0}, {2560, 1080, 1.5f, 320, 0}, {1000, 1000, 0.78125f, 0, 218.75f}};
  for (const auto& c : cases) {
    const client::View v = client::LetterboxFor(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
    // Sends the picture's far corner back through the view, which checks that the offset is
    // removed before the scale is divided out.
    const SDL_FPoint far = v.ToLogical(c.offsetX + 1280 * c.scale, c.offsetY + 720 * c.scale);
    EXPECT_NEAR(far.x, 1280, 1e-3);
    EXPECT_NEAR(far.y, 720, 1e-3);
  }
}

TEST_F(SceneRendererTest, ArenaShowsBothFightersAndTheCountdownOverItsBackdrop) {
  Load("Arena");
  E().FindFirst<core::GameManager>()->selectedHitori = true;
  Run(4.6f);  // the lead-in, then the countdown at 4
  Offscreen screen;
  ASSERT_NE(screen.renderer(), nullptr) << SDL_GetError();
  const client::Image full = screen.Draw(E());

  // The same frame with only the backdrops left.
  E().ForEachObject([](platform::GameObject& o) {
    if (auto* v = o.GetComponent<platform::Visual>(); v && v->look.rfind("backdrop.", 0) != 0) v->enabled = false;
    if (auto* l = o.GetComponent<platform::TextLabel>()) l->enabled = false;
    if (o.name() == "timer") o.SetActive(false);  // the round clock
  });
  const client::Image backdrop = screen.Draw(E());

  EXPECT_GT(DifferentShare(full, backdrop, 370, 320, 120, 260), 0.25) << "the player's fighter";
  EXPECT_GT(DifferentShare(full, backdrop, 790, 320, 120, 260), 0.25) << "the opponent";
  EXPECT_GT(DifferentShare(full, backdrop, 600, 92, 80, 80), 0.3) << "the countdown";
  EXPECT_LT(DifferentShare(full, backdrop, 560, 480, 160, 80), 0.02) << "bare floor between them";
}

TEST_F(SceneRendererTest, TheSpanFillerAndItsCachesDrawTheScenesAsSdlsTrianglesDo) {
  for (const char* scene : {"Arena", "MainMenu", "ModeSelect", "Credits", "Quest"}) {
    Load(scene);
    if (auto* gm = E().FindFirst<core::GameManager>()) gm->selectedHitori = true;
    Run(1.5f);
    Offscreen soft, sdl;
    ASSERT_TRUE(soft.scene().painter().SoftFill()) << "the software renderer fills its own spans";
    sdl.scene().painter().SetSoftFill(false);
    const client::Image a = soft.Draw(E());
    const client::Image b = sdl.Draw(E());
    // Layers blend once where SDL blends each triangle: rounding apart, the same.
    EXPECT_LT(DifferentShare(a, b, 0, 0, 1280, 720, 6), 0.0005) << scene;
    EXPECT_GT(client_test::DistinctColours(a), 40) << scene;
  }
}

TEST_F(SceneRendererTest, StillFurnitureIsFilledOnceAndAgainWhenItChanges) {
  Load("Arena");
  E().FindFirst<core::GameManager>()->selectedHitori = true;
  Run(4.6f);
  Offscreen screen;
  client::PieceCache& pieces = screen.scene().pieces();
  const client::Image first = screen.Draw(E());
  // Taking the count also starts it again, so the zero expected below covers the second draw
  // alone.
  EXPECT_GE(pieces.TakeFillCount(), 8) << "two bars, six toggles and the pause button";
  const client::Image again = screen.Draw(E());
  EXPECT_EQ(pieces.TakeFillCount(), 0);
  // With a tolerance of 0 the slightest change counts, and 0.0001 of the 1280x160 strip allows 20
  // pixels.
  EXPECT_LT(DifferentShare(first, again, 0, 560, 1280, 160, 0), 0.0001) << "the cached bars look as they did";
  // Lighting another toggle changes two of them.
  platform::GameObject* toggle = E().Find("lowTauntToggle", false);
  ASSERT_NE(toggle, nullptr);
  ASSERT_NE(toggle->GetComponent<platform::Button>(), nullptr);
  toggle->GetComponent<platform::Button>()->Press();
  // Gives the press time to show in the scene before the next draw.
  Run(0.5f);
  const client::Image lit = screen.Draw(E());
  EXPECT_GE(pieces.TakeFillCount(), 2);
  EXPECT_GT(DifferentShare(first, lit, 0, 560, 1280, 160, 20), 0.002);
}

TEST_F(SceneRendererTest, TheLetterboxBarsAreClearedUnderAFullScreenBackdrop) {
  Load("Arena");
  E().FindFirst<core::GameManager>()->selectedHitori = true;
  Run(1.0f);
  Offscreen tall(1280, 920);  // 100 px bars above and below
  // The second frame is drawn over the remains of the first, so the bars must hold on a used
  // surface as well as on a new one.
  for (int frame = 0; frame < 2; ++frame) {
    const client::Image image = tall.Draw(E());
    ASSERT_EQ(image.height, 920);
    // The picture fills rows 100 to 819, so 99 and 821 lie in the bars right beside its edges.
    for (int y : {0, 50, 99, 821, 919}) {
      for (int x : {0, 640, 1279}) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
        EXPECT_EQ(image.rgba[i], 8) << x << "," << y;
        EXPECT_EQ(image.rgba[i + 1], 8) << x << "," << y;
        EXPECT_EQ(image.rgba[i + 2], 12) << x << "," << y;
      }
    }
  }
}

TEST_F(SceneRendererTest, AnUnknownLookStillShowsAndHiddenObjectsDoNot) {
  auto& shown = scenes::Panel(E(), "mystery", nullptr, "something.new", 400, 360, 200, 120);
  auto& hidden = scenes::Panel(E(), "hidden", nullptr, "something.new", 900, 360, 200, 120);
  hidden.SetActive(false);
  (void)shown;
  Offscreen screen;
  const client::Image drawn = screen.Draw(E());
  // Switching both off gives an empty reference; the hidden panel's area must already look like it
  // in the first frame.
  for (auto* o : {&shown, &hidden}) o->SetActive(false);
  const client::Image empty = screen.Draw(E());
  // Panels are placed by their centre: this one spans x 300 to 500 and y 300 to 420, and the
  // rectangle lies well inside it, clear of the border.
  EXPECT_GT(DifferentShare(drawn, empty, 330, 320, 140, 80), 0.9);
  EXPECT_LT(DifferentShare(drawn, empty, 830, 320, 140, 80), 0.001);
}

// Every label of a board's row, and the player's own row colour, read on the
// row's strip (laid over the board's panel) at 4.5:1 or better.
TEST_F(SceneRendererTest, BoardRowsReadAtTheUsualContrast) {
  Load("MoreShikatsuLeaderboard");
  const platform::GameObject* row = E().Find("rowTemplate", true);
  ASSERT_NE(row, nullptr);
  const platform::Color strip = row->GetComponent<platform::Visual>()->color;
  const SDL_Color panel = client::Rgba(22, 20, 30);
  // The strip's alpha serves as the mixing weight, so its colour is passed without it; the
  // contrast is then measured against the opaque colour that results.
  const SDL_Color seen = client::Mix(panel, client::Rgba(strip.r, strip.g, strip.b), strip.a / 255.f);
  std::vector<platform::Color> colours = {leaderboard::kOwnRowColor};
  for (const auto& child : row->children()) {
    if (const auto* l = child->GetComponent<platform::TextLabel>()) colours.push_back(l->color);
  }
  // Fixes the number of colours checked, so a row that lost a label cannot pass by having less to
  // test.
  ASSERT_EQ(colours.size(), 4u) << "rank, name, value and the own row";
  for (const platform::Color c : colours) {
    EXPECT_GE(client::ContrastRatio(client::Sdl(c), seen), 4.5f) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST_F(SceneRendererTest, ALabelIsDrawnWhereItsObjectIs) {
  auto& label = scenes::Label(E(), "caption", nullptr, "HELLO", 300, 200, 48);
  Offscreen screen;
  const client::Image with = screen.Draw(E());
  // Clearing the text and leaving the object active makes the letters the one difference between
  // the frames.
  label.text.clear();
  const client::Image without = screen.Draw(E());
  // This rectangle is centred on the label's position (300, 200); the one below has the same size
  // but lies far to the right.
  EXPECT_GT(DifferentShare(with, without, 230, 180, 140, 40), 0.1);
  EXPECT_LT(DifferentShare(with, without, 800, 180, 140, 40), 0.001);
}

// A look that covers the whole screen opaque stands for what is under it:
// nothing beneath is drawn, and nothing is cleared or washed first. The
// quest's map ground covers the screen to its corners, and a battle's
// backdrop hides the map just as if the map were gone.
TEST_F(SceneRendererTest, AFullScreenLookHidesWhatIsBeneathIt) {
  Load("Quest");
  Run(1.0f);
  Offscreen screen;
  for (int frame = 0; frame < 2; ++frame) {
    const client::Image map = screen.Draw(E());
    for (int y : {0, 719}) {
      for (int x : {0, 1279}) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
        EXPECT_GT(map.rgba[i] + map.rgba[i + 1] + map.rgba[i + 2], 3 * 40) << "the map's frame at " << x << "," << y;
      }
    }
  }
  auto* manager = E().FindFirst<quest::QuestModeManager>();
  ASSERT_NE(manager, nullptr);
  manager->currentNode = E().Find("map1Node01", true)->GetComponent<quest::Node>();
  E().Find("battle", true)->SetActive(true);
  Run(0.5f);
  const client::Image battle = screen.Draw(E());
  for (auto& map : manager->maps) map->SetActive(false);
  const client::Image alone = screen.Draw(E());
  EXPECT_LT(DifferentShare(battle, alone, 0, 0, 1280, 720, 0), 0.0001);
  // The backdrop itself is drawn: without it the screen is another.
  E().Find("climateWoods", true)->SetActive(false);
  const client::Image bare = screen.Draw(E());
  EXPECT_GT(DifferentShare(battle, bare, 0, 0, 1280, 720, 20), 0.5);
}

// The ring of the button the keys would press is drawn with that button: a
// locked button's notice or a pop-up above the button covers the ring too.
TEST_F(SceneRendererTest, WhatStandsAboveTheRingedButtonCoversItsRing) {
  struct Rect {
    int left, top, w, h;
  };
  struct Case {
    const char* what;
    const char* ringed;
    const char* above;  // the locked button whose notice comes up, else the pop-up shown
    Rect covered;       // a stretch of the ring under what is above
    Rect bare;          // one left in the open (w 0: none)
  };
  const Case cases[] = {
      // The notice of RANKINGS stands over the lower edge of PLAY's ring.
      {"the notice", "playButton", "fakeRankButton", {300, 256, 320, 16}, {300, 168, 320, 16}},
      {"the pop-up", "creditsButton", "resumeMatchUI", {645, 280, 340, 100}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("MoreMenu");
    Run(1.0f);
    platform::GameObject* above = E().Find(c.above, true);
    ASSERT_NE(above, nullptr);
    if (auto* locked = above->GetComponent<platform::Button>()) {
      locked->Press();
    } else {
      above->SetActive(true);
    }
    Run(0.5f);
    platform::GameObject* button = E().Find(c.ringed, false);
    ASSERT_NE(button, nullptr);
    const platform::Button* ringed = button->GetComponent<platform::Button>();
    Offscreen screen;
    screen.Draw(E());  // the screen's first frame sweeps its swipe away
    const client::Image plain = screen.Draw(E());
    const client::Image ringedImage = screen.Draw(E(), ringed);
    const auto [l, t, w, h] = c.covered;
    // The notice lets a glimmer through; the ring drawn over it differs by far more.
    EXPECT_LT(DifferentShare(plain, ringedImage, l, t, w, h, 30), 0.0001) << "the ring shows through";
    if (c.bare.w > 0) {
      const auto [bl, bt, bw, bh] = c.bare;
      EXPECT_GT(DifferentShare(plain, ringedImage, bl, bt, bw, bh), 0.2) << "the ring is drawn";
    }
  }
}

}  // namespace

// The rules pages' fighter keeps within its frame through every move of its
// page's clip: its blade and its lunges included.
TEST_F(SceneRendererTest, TheRulesFighterStaysInItsFrame) {
  Load("Rules");
  Offscreen screen;
  ASSERT_NE(screen.renderer(), nullptr) << SDL_GetError();
  for (int page = 1; page <= 7; ++page) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", page);
    for (int other = 1; other <= 7; ++other) {
      char n[8];
      std::snprintf(n, sizeof n, "%02d", other);
      for (const char* part : {"textPage", "charPage"}) E().Find(std::string(part) + n, true)->SetActive(other == page);
    }
    platform::GameObject* frame = E().Find(std::string("charPage") + number, true);
    platform::GameObject* fighter = E().Find(std::string("rulesCharacter") + number, true);
    ASSERT_TRUE(frame && fighter);
    const auto* box = frame->GetComponent<platform::Visual>();
    const auto at = frame->WorldPosition();
    const int left = static_cast<int>(at.x - box->width / 2), right = static_cast<int>(at.x + box->width / 2);
    const int top = static_cast<int>(at.y - box->height / 2), bottom = static_cast<int>(at.y + box->height / 2);
    auto* look = fighter->GetComponent<platform::Visual>();
    for (int step = 0; step < 16; ++step) {
      Run(0.2f);
      look->enabled = true;
      const client::Image with = screen.Draw(E());
      look->enabled = false;
      const client::Image without = screen.Draw(E());
      look->enabled = true;
      int outside = 0, minX = with.width, maxX = -1, minY = with.height, maxY = -1;
      for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
          const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
          bool drawn = false;
          for (int c = 0; c < 3; ++c) drawn = drawn || std::abs(with.rgba[i + c] - without.rgba[i + c]) > 40;
          if (!drawn) continue;
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
          outside += !(x >= left && x < right && y >= top && y < bottom);
        }
      }
      EXPECT_EQ(outside, 0) << "page " << page << " at step " << step << ": the fighter, drawn over (" << minX << ", "
                            << minY << ")-(" << maxX << ", " << maxY << "), leaves its frame (" << left << ", " << top
                            << ")-(" << right << ", " << bottom << ")";
    }
  }
}
