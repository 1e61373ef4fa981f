// The layout rules every scene keeps, read from the built scene data the way
// the window reads it: a control is drawn on its own look's layer (else its
// nearest drawn ancestor's), higher layers on top, ties in scene order; taps
// go to the topmost. Hidden objects are checked too: a pause menu or a
// pop-up is hidden when the scene opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/visual.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

using platform::GameObject;
using platform::Visual;

std::vector<std::string> AllScenes() {
  std::vector<std::string> names;
  for (const auto& n : platform::SceneCatalog::Order()) {
    if (platform::SceneCatalog::BuilderFor(n)) names.push_back(n);
  }
  names.push_back("DuelCore");
  return names;
}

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
  void SetUp() override {
    Load(GetParam());
    E().ForEachObject([this](GameObject& o) { objects.push_back(&o); }, true);
  }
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

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneLayout, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
