#pragma once

#include <vector>

#include "platform/anim/bool_params.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class Engine;
class Collider2D;
class GameObject;
}  // namespace platform

namespace quest {

// A node of a quest map: it rolls its kind and opponent, glows while it may be
// picked, plays its steps one after another when the token reaches it, and
// on completion opens its successors (or changes the map), reports the quest
// statistic and saves.
class Node : public platform::Behaviour<Node> {
 public:
  static constexpr const char* kTypeName = "Node";
  enum Kind { kMinor = 0, kMajor = 1, kRest = 2 };

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  void ResetNode();
  void SelectNodeType();
  void CalculateOpponentLevel();
  void CalculateEXPToGive();
  void DistributePoints(int points);
  void ActivateIcon(int type);
  void UpdatePlayerPosition();
  void NextStep();

  static void Bind(platform::Binder<Node>& b);

  platform::Ref<platform::Animator> anim;
  std::vector<platform::Ref<Node>> nextNodes;
  std::vector<platform::Ref<platform::GameObject>> steps;
  platform::Ref<platform::GameObject> levelUpNode;
  int currentStep = 0;
  int numberOfSteps = 0;
  bool customNode = false;
  int nodeLevel = 1;
  int nodeType = 0;
  int nodeClimate = 0;
  bool selectable = false;
  bool minor = false, major = false, rest = false;
  bool completed = false;
  int opponentDifficulty = 0;
  int opponentLevel = 1;
  int opponentHealth = 1;
  int opponentPower = 1;
  int pointsToDistribute = 0;
  int expToGive = 0;
  bool playerWon = false;
  bool bossNode = false;
  bool isFirstNode = false;

 private:
  void Enter();
  // The fight steps set on the scene, kept so that a node that rolled a rest
  // once still fights when its map comes round again.
  std::vector<platform::Ref<platform::GameObject>> fightSteps_;
  bool fightStepsKept_ = false;
  platform::BoolParams icon_;
  platform::Ref<platform::Collider2D> trigger_;
};

// The node the quest's token walks to or stands on, if any.
Node* CurrentNode(const platform::Engine& engine);
// The showing step is done: the current node moves on.
void AdvanceCurrentNode(const platform::Engine& engine);

}  // namespace quest
