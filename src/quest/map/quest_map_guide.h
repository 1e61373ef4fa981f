#pragma once

#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace quest {

// What a player new to the quest needs on the map: what to do, and what each
// icon of a node means. It shows on the first visit until a node is entered,
// and again whenever the map's pause panel asks for it, until the next node.
class QuestMapGuide : public platform::Behaviour<QuestMapGuide> {
 public:
  static constexpr const char* kTypeName = "QuestMapGuide";
  // Set in the stored settings once a player has entered a node with the
  // guide in front of them; from then on the map opens without it.
  static constexpr const char* kShownKey = "ShownQuestGuide";

  static inline platform::PerEngine<QuestMapGuide> instance;

  void Awake() override;
  void Start() override;

  void ShowGuide();
  void HideGuide();
  // A node's content begins: the guide has done its work.
  void NodeEntered();

  static void Bind(platform::Binder<QuestMapGuide>& b);

  platform::Ref<platform::GameObject> guide;
};

}  // namespace quest
