#include "client/text_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "offscreen.h"
#include "platform/ui/text_label.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

using client_test::Offscreen;

class TextRendererTest : public testing_support::GameTest {};

// Where two images of the same size differ by more than `tolerance`.
std::vector<bool> Differs(const client::Image& a, const client::Image& b, int tolerance = 10) {
  std::vector<bool> mask(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
  for (std::size_t p = 0; p < mask.size(); ++p) {
    for (int c = 0; c < 3; ++c)
      mask[p] = mask[p] || std::abs(int(a.rgba[p * 4 + c]) - int(b.rgba[p * 4 + c])) > tolerance;
  }
  return mask;
}

// A wrapped paragraph's dark rim and shadow are its own lines grown by the
// stroke, not a copy wrapped again with wider letters: everything the layered
// text changes lies within a few pixels of what its plain letters change.
TEST_F(TextRendererTest, TheRimAndShadowOfAWrappedTextShowTheSameLines) {
  const char* paragraph =
      "1ST DAN, 5TH DAN and 10TH DAN are runs of three matches; the third is against a boss. Win a run to "
      "unlock the next dan and a new fighter. An interrupted match can be resumed from PLAY.";
  auto& label = scenes::Label(E(), "paragraph", nullptr, paragraph, 640, 360, 30);
  label.wrapWidth = 640;
  Offscreen screen;
  ASSERT_TRUE(screen.scene().text().Ready()) << screen.scene().text().Error();
  label.text.clear();
  const client::Image empty = screen.Draw(E());
  label.text = paragraph;
  label.color = {0, 0, 0, 255};  // dark letters are drawn without a rim
  const std::vector<bool> plain = Differs(screen.Draw(E()), empty);
  label.color = {255, 255, 255, 255};
  const std::vector<bool> layered = Differs(screen.Draw(E()), empty);

  // Counts of plain pixels in every window, through a summed-area table.
  const int w = empty.width, h = empty.height, reach = 6;
  std::vector<int> sum(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1));
  auto at = [&](int x, int y) -> int& { return sum[static_cast<std::size_t>(y) * (w + 1) + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      at(x + 1, y + 1) = plain[static_cast<std::size_t>(y) * w + x] + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
  }
  long inked = 0, stray = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      inked += plain[static_cast<std::size_t>(y) * w + x];
      if (!layered[static_cast<std::size_t>(y) * w + x]) continue;
      const int x0 = std::max(0, x - reach), x1 = std::min(w, x + reach + 1);
      const int y0 = std::max(0, y - reach), y1 = std::min(h, y + reach + 1);
      stray += at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) == 0;
    }
  }
  ASSERT_GT(inked, 5000) << "the paragraph was drawn";
  EXPECT_LT(stray, 20) << "pixels of the rim or shadow away from every letter";
}

TEST_F(TextRendererTest, AOneLineTextFitsItsWidthShrinkingThenCut) {
  Offscreen screen;
  client::TextRenderer& text = screen.scene().text();
  client::Painter& painter = screen.scene().painter();
  client::TextRenderer::Style s;
  s.size = 24;
  const std::string wide(25, 'W');
  const float natural = text.Measure(painter, wide, s).x;
  s.fitWidth = 330;
  ASSERT_GT(natural, 400);
  const struct {
    std::string text;
    float most;
  } cases[] = {{wide, 330}, {"Kenji", text.Measure(painter, "Kenji", {}).x}, {"WWWWWWWWWWWWW", 330}};
  for (const auto& c : cases) {
    const SDL_FPoint fitted = text.Measure(painter, c.text, s);
    EXPECT_LE(fitted.x, c.most) << c.text;
    EXPECT_GT(fitted.x, 0) << c.text;
  }
  // A short text keeps its size.
  client::TextRenderer::Style plain = s;
  plain.fitWidth = 0;
  EXPECT_EQ(text.Measure(painter, "Kenji", s).x, text.Measure(painter, "Kenji", plain).x);
  // A text that only needs a little room is drawn smaller, not cut: wider than the cut one.
  EXPECT_GT(text.Measure(painter, "WWWWWWWWWWWWW", s).x, 300);
}

// A wrapped paragraph takes no more lines than it needs and shares its words
// evenly among them: no paragraph ends on a lone word.
TEST_F(TextRendererTest, WrappedLinesAreEvenAndEndOnNoLoneWord) {
  Offscreen screen;
  client::TextRenderer& text = screen.scene().text();
  client::Painter& painter = screen.scene().painter();
  client::TextRenderer::Style s;
  s.size = 30;
  const std::string paragraph = "Design, code and art: the whole studio team.";
  const SDL_FPoint one = text.Measure(painter, paragraph, s);
  // A little narrower than the paragraph: greedy breaks would leave "team." alone.
  s.wrapWidth = one.x * 0.92f;
  const SDL_FPoint wrapped = text.Measure(painter, paragraph, s);
  EXPECT_NEAR(wrapped.y / one.y, 2, 0.35) << "two lines";
  EXPECT_LT(wrapped.x, one.x * 0.62f) << "each line about half the paragraph";
  EXPECT_GT(wrapped.x, one.x * 0.45f);
}

}  // namespace
