// The layout rules every scene keeps, read from the built scene data the way
// the window reads it: a control is drawn on its own look's layer (else its
// nearest drawn ancestor's), higher layers on top, ties in scene order; taps
// go to the topmost. Hidden objects are checked too: a pause menu or a
// pop-up is hidden when the scene opens. Texts are measured with the window's
// own fonts, after every backend request was answered with the longest names.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/local_test_ad_service.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/locked_notice.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

#if DUEL_LAYOUT_MEASURES_TEXT
#include "client/painter.h"
#include "client/scene_renderer.h"
#include "client/text_renderer.h"
#endif

namespace {

using platform::GameObject;
using platform::Visual;

const Visual* LookOf(const GameObject& o) {
  const auto* v = o.GetComponent<Visual>();
  return v && v->enabled ? v : nullptr;
}

int LayerOf(const GameObject& o) { return platform::DrawLayerOf(o).value_or(0); }

bool IsControl(const GameObject& o) {
  return o.GetComponent<platform::Button>() || o.GetComponent<platform::TextInput>();
}

struct Box {
  float left, top, right, bottom;
};

Box BoxOf(const GameObject& o, const Visual& v) {
  const auto p = o.WorldPosition();
  return {p.x - v.width / 2, p.y - v.height / 2, p.x + v.width / 2, p.y + v.height / 2};
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const Box& b) {
  return "(" + std::to_string(static_cast<int>(b.left)) + ", " + std::to_string(static_cast<int>(b.top)) + ")-(" +
         std::to_string(static_cast<int>(b.right)) + ", " + std::to_string(static_cast<int>(b.bottom)) + ")";
}

class SceneLayout : public testing_support::GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  SceneLayout() {
    E().Provide<platform::BackendService>(&backend);
    E().AddPolledService(&backend);
  }
  void SetUp() override {
    Load(GetParam());
    Collect();
  }
  void Collect() {
    objects.clear();
    E().ForEachObject([this](GameObject& o) { objects.push_back(&o); }, true);
  }
  // The outside world at its most crowded: every request succeeds, a login
  // knows a name of 25 wide letters, every board is full of such names with
  // five-figure ranks and the largest values.
  void AnswerEverything() {
    for (int round = 0; round < 4; ++round) {
      Frames(1);
      for (std::size_t i = 0; i < backend.calls().size(); ++i) {
        if (backend.calls()[i].answered) continue;
        using Kind = platform::FakeBackendService::Kind;
        switch (backend.calls()[i].kind) {
          case Kind::kLogin: {
            platform::LoginResult login;
            login.accountId = "me";
            login.profile = platform::PlayerProfile{kWidestName};
            backend.SucceedLogin(i, login);
            break;
          }
          case Kind::kUpdateDisplayName:
            backend.SucceedDisplayName(i);
            break;
          case Kind::kUpdateStatistics:
            backend.SucceedStatistics(i);
            break;
          case Kind::kGetLeaderboard:
          case Kind::kGetLeaderboardAroundPlayer: {
            platform::LeaderboardResult full;
            for (int k = 0; k < 10; ++k) {
              full.entries.push_back(
                  {99990 + k, kWidestName, k == 4 ? "me" : "other" + std::to_string(k), 2147483647 - k});
              // A second value where a board asks for one: a rating, five figures at the most.
              if (backend.calls()[i].leaderboard.alsoStatisticName ||
                  backend.calls()[i].aroundPlayer.alsoStatisticName) {
                full.entries.back().alsoValue = 99999 - k;
              }
            }
            backend.SucceedLeaderboard(i, full);
            break;
          }
        }
      }
    }
    Frames(2);
    Collect();
  }

  static inline const std::string kWidestName = std::string(25, 'W');
  platform::FakeBackendService backend;
  std::vector<GameObject*> objects;
};

// A control on a panel or pop-up is drawn above it: a pop-up covering its own
// buttons dims them and, as a panel, takes their taps.
TEST_P(SceneLayout, ControlsAreDrawnAboveWhatTheySitOn) {
  int controls = 0;
  for (const GameObject* o : objects) {
    if (!IsControl(*o)) continue;
    ++controls;
    const int layer = LayerOf(*o);
    for (const GameObject* p = o->parent(); p; p = p->parent()) {
      if (const Visual* v = LookOf(*p)) {
        EXPECT_GE(layer, v->layer) << o->name() << " (layer " << layer << ") is drawn beneath " << p->name() << " ("
                                   << v->look << ", layer " << v->layer << ")";
      }
    }
  }
  if (GetParam() == "Arena" || GetParam() == "Dojo") {
    EXPECT_GE(controls, 9) << "the bars and the pause menu";
  }
}

// Controls lie wholly on the screen and on the panel, pop-up or bar they sit on.
TEST_P(SceneLayout, ControlsLieOnTheScreenAndOnTheirPanel) {
  const Box screen{0, 0, scenes::kScreenWidth, scenes::kScreenHeight};
  for (const GameObject* o : objects) {
    const Visual* v = LookOf(*o);
    if (!v || !IsControl(*o)) continue;
    const Box box = BoxOf(*o, *v);
    EXPECT_TRUE(Inside(box, screen)) << o->name() << " at " << Describe(box) << " is off the screen";
    for (const GameObject* p = o->parent(); p; p = p->parent()) {
      const Visual* frame = LookOf(*p);
      if (!frame || (frame->look != "panel" && frame->look != "popup" && frame->look != "bar")) continue;
      EXPECT_TRUE(Inside(box, BoxOf(*p, *frame))) << o->name() << " at " << Describe(box) << " sticks out of "
                                                  << p->name() << " at " << Describe(BoxOf(*p, *frame));
      break;
    }
  }
}

// Within one panel or pop-up nothing that is drawn later covers a control's
// centre: a frame or picture added after a button would hide it.
TEST_P(SceneLayout, NothingOfTheSamePanelCoversAControl) {
  auto order = [this](const GameObject* o) {
    return static_cast<std::size_t>(std::find(objects.begin(), objects.end(), o) - objects.begin());
  };
  auto drawnAfter = [&](const GameObject* a, const GameObject* b) {
    const int la = LayerOf(*a), lb = LayerOf(*b);
    return la != lb ? la > lb : order(a) > order(b);
  };
  for (const GameObject* o : objects) {
    if (!IsControl(*o)) continue;
    const GameObject* panel = nullptr;
    for (const GameObject* p = o->parent(); p && !panel; p = p->parent()) {
      if (const Visual* v = LookOf(*p); v && (v->look == "panel" || v->look == "popup")) panel = p;
    }
    if (!panel) continue;
    const auto centre = o->WorldPosition();
    for (const GameObject* other : objects) {
      const Visual* v = LookOf(*other);
      if (other == o || !v || IsControl(*other) || !drawnAfter(other, o)) continue;
      bool inPanel = false;
      for (const GameObject* p = other; p && !inPanel; p = p->parent()) inPanel = p == panel;
      if (!inPanel) continue;
      const Box box = BoxOf(*other, *v);
      EXPECT_FALSE(centre.x >= box.left && centre.x <= box.right && centre.y >= box.top && centre.y <= box.bottom)
          << other->name() << " (" << v->look << ") is drawn over " << o->name();
    }
  }
}

#if DUEL_LAYOUT_MEASURES_TEXT

// Frames that hold text: a caption or a block of text must stay on them.
bool IsFrame(const Visual& v) {
  static const char* const kFrames[] = {"panel", "popup", "bar", "button", "button.locked", "toggle", "row", "input"};
  return std::find(std::begin(kFrames), std::end(kFrames), v.look) != std::end(kFrames);
}

// The look a label is drawn on: its own object's, else its nearest drawn
// ancestor's; null when that is not a frame (a backdrop, a fighter) or none.
const GameObject* FrameOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (const Visual* v = LookOf(*p)) return IsFrame(*v) ? p : nullptr;
  }
  return nullptr;
}

// The labels as the window draws them, measured with its fonts.
class TextLayout : public SceneLayout {
 protected:
  struct Text {
    const GameObject* object;
    Box box;
  };

  void SetUp() override {
    SceneLayout::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    painter_ = std::make_unique<client::Painter>(renderer_);
    text_ = std::make_unique<client::TextRenderer>(renderer_);
    ASSERT_TRUE(text_->Ready()) << text_->Error();
    AnswerEverything();
  }
  void TearDown() override {
    text_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    SceneLayout::TearDown();
  }

  SDL_FPoint Measure(const platform::TextLabel& label) {
    return text_->Measure(*painter_, label.text, client::LabelStyle(label));
  }

  std::vector<Text> Texts() {
    std::vector<Text> out;
    for (const GameObject* o : objects) {
      const auto* label = o->GetComponent<platform::TextLabel>();
      // A text field draws what is typed in it, not its label.
      if (!label || !label->enabled || label->text.empty() || o->GetComponent<platform::TextInput>()) continue;
      const client::TextRenderer::Style style = client::LabelStyle(*label);
      const auto p = o->WorldPosition();
      const SDL_FRect r =
          client::TextRenderer::BoxAt(text_->Measure(*painter_, label->text, style), p.x, p.y, style.align);
      out.push_back({o, {r.x, r.y, r.x + r.w, r.y + r.h}});
    }
    return out;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<client::Painter> painter_;
  std::unique_ptr<client::TextRenderer> text_;
};

// Text lies on the screen and, with a little room, on the frame it is drawn on.
TEST_P(TextLayout, TextStaysOnItsPanelOrButton) {
  constexpr float kRoom = 4;
  const Box screen{0, 0, scenes::kScreenWidth, scenes::kScreenHeight};
  for (const Text& t : Texts()) {
    EXPECT_TRUE(Inside(t.box, screen)) << t.object->name() << " at " << Describe(t.box) << " leaves the screen";
    const GameObject* frame = FrameOf(*t.object);
    if (!frame) continue;
    Box room = BoxOf(*frame, *LookOf(*frame));
    room = {room.left + kRoom, room.top + kRoom, room.right - kRoom, room.bottom - kRoom};
    EXPECT_TRUE(Inside(t.box, room)) << t.object->name() << " at " << Describe(t.box) << " leaves " << frame->name()
                                     << " (" << LookOf(*frame)->look << ") at " << Describe(room);
  }
}

// A title (large text) on a panel or pop-up keeps clear of its rim: one that
// touches the border reads as cut off.
TEST_P(TextLayout, TitlesKeepClearOfTheirPanelsRim) {
  constexpr float kTitleSize = 36, kRim = 12;
  for (const Text& t : Texts()) {
    if (t.object->GetComponent<platform::TextLabel>()->fontSize < kTitleSize) continue;
    const GameObject* frame = FrameOf(*t.object);
    if (!frame || (LookOf(*frame)->look != "panel" && LookOf(*frame)->look != "popup")) continue;
    Box room = BoxOf(*frame, *LookOf(*frame));
    room = {room.left + kRim, room.top + kRim, room.right - kRim, room.bottom - kRim};
    EXPECT_TRUE(Inside(t.box, room)) << t.object->name() << " \"" << t.object->GetComponent<platform::TextLabel>()->text
                                     << "\" at " << Describe(t.box) << " touches the rim of " << frame->name() << " at "
                                     << Describe(BoxOf(*frame, *LookOf(*frame)));
  }
}

// What a locked button tells fits the notice strip it is told in.
TEST_P(TextLayout, LockedButtonsWordsFitTheirNotice) {
  for (const GameObject* o : objects) {
    const auto* hint = o->GetComponent<scenes::LockedHint>();
    if (!hint) continue;
    ASSERT_TRUE(hint->notice) << o->name();
    const GameObject& strip = hint->notice->gameObject();
    const Visual* box = LookOf(strip);
    ASSERT_NE(box, nullptr);
    platform::TextLabel label = *strip.GetComponent<platform::TextLabel>();
    label.text = hint->words;
    const SDL_FPoint size = Measure(label);
    EXPECT_LE(size.x, box->width - 8) << o->name() << ": \"" << hint->words << "\" is wider than its notice";
    EXPECT_LE(size.y, box->height - 8) << o->name() << ": \"" << hint->words << "\" is taller than its notice";
  }
}

// Two texts that can show at once do not overlap. Texts on sibling branches of
// which one is hidden as the scene opens are taken as alternatives (pages, a
// pop-up over the screen, a won or lost banner); a text that a frame of the
// other's branch covers from a higher layer is hidden by it.
TEST_P(TextLayout, TextsThatShowTogetherDoNotOverlap) {
  auto chain = [](const GameObject* o) {
    std::vector<const GameObject*> up;
    for (; o; o = o->parent()) up.insert(up.begin(), o);
    return up;
  };
  auto alternatives = [&](const GameObject* a, const GameObject* b) {
    const auto ca = chain(a), cb = chain(b);
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    return (i < ca.size() && !ca[i]->activeSelf()) || (i < cb.size() && !cb[i]->activeSelf());
  };
  auto coveredBy = [&](const Text& under, const GameObject* other) {
    for (const GameObject* f = other; f; f = f->parent()) {
      const Visual* v = LookOf(*f);
      if (!v || !IsFrame(*v) || LayerOf(*f) <= LayerOf(*under.object)) continue;
      bool ancestor = false;
      for (const GameObject* p = under.object; p && !ancestor; p = p->parent()) ancestor = p == f;
      if (!ancestor && Inside(under.box, BoxOf(*f, *v))) return true;
    }
    return false;
  };
  const std::vector<Text> texts = Texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Text &a = texts[i], &b = texts[j];
      const bool overlap = a.box.left < b.box.right - 1 && b.box.left < a.box.right - 1 &&
                           a.box.top < b.box.bottom - 1 && b.box.top < a.box.bottom - 1;
      if (!overlap || alternatives(a.object, b.object) || coveredBy(a, b.object) || coveredBy(b, a.object)) continue;
      ADD_FAILURE() << a.object->name() << " at " << Describe(a.box) << " overlaps " << b.object->name() << " at "
                    << Describe(b.box);
    }
  }
}

// The same scenes after the connect menu's banner came up: the game's test
// ad service shows it at the top centre, where it stays on every later
// screen. Nothing a player reads or taps may lie under it.
class BannerLayout : public TextLayout {
 protected:
  BannerLayout() {
    E().Provide<platform::AdService>(&ads);
    E().AddPolledService(&ads);
  }
  void SetUp() override {
    ads.Initialize("layout", true, nullptr);
    Run(0.3f);
    ads.SetBannerPosition(platform::BannerPosition::kTopCenter);
    ads.LoadBanner(
        "Banner_Android", [this] { ads.ShowBanner("Banner_Android"); }, nullptr);
    Run(1.0f);
    TextLayout::SetUp();
  }
  platform::LocalTestAdService ads{E()};
};

TEST_P(BannerLayout, NoTextOrControlLiesUnderTheBanner) {
  const GameObject* banner = nullptr;
  for (const GameObject* o : objects) {
    if (const Visual* v = LookOf(*o); v && v->look == "ad.banner" && o->activeInHierarchy()) banner = o;
  }
  ASSERT_NE(banner, nullptr) << "the banner did not come up";
  // With a few pixels' room: a panel's rim against the banner's edge reads as cut.
  constexpr float kRoom = 4;
  Box under = BoxOf(*banner, *LookOf(*banner));
  under = {under.left - kRoom, under.top, under.right + kRoom, under.bottom + kRoom};
  auto ofBanner = [banner](const GameObject* o) {
    for (; o; o = o->parent()) {
      if (o == banner) return true;
    }
    return false;
  };
  auto meets = [&under](const Box& b) {
    return b.left < under.right && under.left < b.right && b.top < under.bottom && under.top < b.bottom;
  };
  for (const Text& t : Texts()) {
    if (ofBanner(t.object)) continue;
    EXPECT_FALSE(meets(t.box)) << t.object->name() << " \"" << t.object->GetComponent<platform::TextLabel>()->text
                               << "\" at " << Describe(t.box) << " lies under the banner at " << Describe(under);
    // Nor the plate or panel a text stands on (a full-screen overlay aside).
    const GameObject* frame = FrameOf(*t.object);
    if (!frame || LookOf(*frame)->width >= scenes::kScreenWidth) continue;
    EXPECT_FALSE(meets(BoxOf(*frame, *LookOf(*frame))))
        << frame->name() << " at " << Describe(BoxOf(*frame, *LookOf(*frame))) << ", under " << t.object->name()
        << ", lies under the banner at " << Describe(under);
  }
  // The controls, and the round clock a player reads as much as any label.
  for (const GameObject* o : objects) {
    const Visual* v = LookOf(*o);
    if (!v || !(IsControl(*o) || v->look == "clock") || ofBanner(o)) continue;
    EXPECT_FALSE(meets(BoxOf(*o, *v))) << o->name() << " at " << Describe(BoxOf(*o, *v)) << " lies under the banner at "
                                       << Describe(under);
  }
}

#else

class TextLayout : public SceneLayout {};
TEST_P(TextLayout, MeasuresTextAsTheWindowDraws) { GTEST_SKIP() << "the window client is not built"; }
class BannerLayout : public SceneLayout {};
TEST_P(BannerLayout, MeasuresTextAsTheWindowDraws) { GTEST_SKIP() << "the window client is not built"; }

#endif

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneLayout, ::testing::ValuesIn(testing_support::EveryScene()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(EveryScene, TextLayout, ::testing::ValuesIn(testing_support::EveryScene()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(EveryScene, BannerLayout, ::testing::ValuesIn(testing_support::EveryScene()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
