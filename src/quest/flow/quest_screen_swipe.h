#pragma once

#include "platform/engine/component.h"

namespace quest {

// An animated step whose clip advances the node when it ends.
class QuestScreenSwipe : public platform::Behaviour<QuestScreenSwipe> {
 public:
  static constexpr const char* kTypeName = "QuestScreenSwipe";

  void NextStep();

  static void Bind(platform::Binder<QuestScreenSwipe>& b) { b.Op("NextStep", &QuestScreenSwipe::NextStep); }
};

}  // namespace quest
