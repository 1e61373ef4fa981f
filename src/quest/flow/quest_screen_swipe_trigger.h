#pragma once

#include "platform/engine/component.h"

namespace quest {

// A node step that starts the swipe on the first frame it shows.
class QuestScreenSwipeTrigger : public platform::Behaviour<QuestScreenSwipeTrigger> {
 public:
  static constexpr const char* kTypeName = "QuestScreenSwipeTrigger";

  // Armed every time the step shows, so that one step object serves every
  // node and every map that comes round again.
  void OnEnable() override { armed_ = true; }
  void Update() override;

 private:
  bool armed_ = false;
};

}  // namespace quest
