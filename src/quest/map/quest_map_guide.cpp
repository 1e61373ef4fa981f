/*
 * Opens the guide at Start while the shown key is missing, and closes it when a node is entered,
 * which also stores the key.
 */
#include "quest/map/quest_map_guide.h"

#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace quest {

void QuestMapGuide::Awake() { instance.Set(*this); }

void QuestMapGuide::Start() {
  if (!engine().settings().HasKey(kShownKey)) ShowGuide();
}

void QuestMapGuide::ShowGuide() { core::SetActiveAll({guide.get()}, true); }

void QuestMapGuide::HideGuide() { core::SetActiveAll({guide.get()}, false); }

void QuestMapGuide::NodeEntered() {
  auto& s = engine().settings();
  // Only the key's presence is tested, so an existing one is left alone. Hiding happens either
  // way, since the guide can be reopened later.
  if (!s.HasKey(kShownKey)) s.SetInt(kShownKey, 1);
  HideGuide();
}

void QuestMapGuide::Bind(platform::Binder<QuestMapGuide>& b) {
  b.Op("ShowGuide", &QuestMapGuide::ShowGuide)
      .Op("HideGuide", &QuestMapGuide::HideGuide)
      .Op("NodeEntered", &QuestMapGuide::NodeEntered);
}

}  // namespace quest
