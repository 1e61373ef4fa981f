#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace quest {

class Node;

// After a won battle: pays the node's EXP one point a tick, levels the player
// up on the way, offers one reward if a level was gained, then hands back to
// the node.
class QuestPostBattleScreenController : public platform::Behaviour<QuestPostBattleScreenController> {
 public:
  static constexpr const char* kTypeName = "QuestPostBattleScreenController";

  void OnEnable() override;

  void UpdateText();
  void AnimateEXPGain();
  void ActivateLevelUpScreen();
  void NextStep();
  void HealButton();
  void PlusHealthButton();
  void PlusPowButton();

  static void Bind(platform::Binder<QuestPostBattleScreenController>& b);

  platform::Ref<platform::TextLabel> expEarnedText, currentExpText, expNeededText;
  platform::Ref<platform::GameObject> levelUpText, levelUpScreen;
  platform::Ref<Node> node;

 private:
  platform::Routine AnimateEXPGainCO();
  void Reward();
};

}  // namespace quest
